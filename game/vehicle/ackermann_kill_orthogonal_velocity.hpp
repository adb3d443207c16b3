#pragma once
// Grip for a rigid body: each frame its velocity, taken in the body's own frame, is scaled by
// `floatinessX` along the heading and by `floatinessY` sideways, so that it does not slide like a
// puck. 1 keeps a component, 0 removes it.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Rigidbody2D;
struct RigidCarRegistration;

class ackermannKillOrthogonalVelocity : public Component {
 public:
  float floatinessY = 0.0f;
  float floatinessX = 0.0f;
  Vec3 relativeVelocity;  // the scaled velocity in the body's frame, as of the last frame

  void start() override;
  void update() override;

 private:
  friend struct RigidCarRegistration;

  Ref<Rigidbody2D> _rigidbody;
};
