#pragma once
// The car's shadow (a child of the car): drifts towards the upper end of `shadowLimits` on both
// axes while the car drives forwards, faster the faster it goes, and never drifts back.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class ComponentRegistry;
class forcesBehaviour;

class carShadowBehaviour : public Component {
 public:
  Vec2 shadowLimits{-0.1f, 0.1f};
  float speedShadow = 0.1f;
  float posX = 0.0f;
  float posY = 0.0f;

  void start() override;
  void update() override;

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  Ref<forcesBehaviour> _fBehaviour;
};
