#pragma once
// The follow camera: moves its object towards the target with critically damped smoothing each
// frame, then keeps it inside the level's limits.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class SmoothCamera2D : public Component {
 public:
  float dampTime = 0.15f;
  Vec2 boundarySize{32.0f, 24.0f};  // x: level width from world x = 0; y unused
  Vec2 limitsOnX;                   // recomputed each frame from the view width
  Vec2 limitsOnY;
  Vec2 limitsOnZ;
  Ref<GameObject> target;
  Vec3 _velocity;

  void update() override;
};
