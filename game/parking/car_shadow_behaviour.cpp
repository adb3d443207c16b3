/*
 * Shifts the shadow each frame by an amount taken from the speed of the parent's forcesBehaviour,
 * which start() looks up if unset; without one the shadow stays put.
 */
#include "game/parking/car_shadow_behaviour.hpp"

#include "game/vehicle/forces_behaviour.hpp"
#include "platform/core/engine.hpp"

namespace {
constexpr float kFullRateSpeed = 10.0f;  // m/s at which the shadow drifts at speedShadow
}

void carShadowBehaviour::start() {
  if (_fBehaviour) return;
  if (GameObject* car = gameObject().parent()) _fBehaviour = car->getComponent<forcesBehaviour>();
}

void carShadowBehaviour::update() {
  const forcesBehaviour* forces = _fBehaviour.get();
  if (!forces) return;
  // The lower bound turns a negative speed into no drift; 5 m/s gives 0.5, half of speedShadow.
  const float k = mathf::clamp(forces->speed() / kFullRateSpeed, 0.0f, 1.0f);
  const float step = k * speedShadow * engine().clock().deltaTime();
  posX = mathf::clamp(posX + step, shadowLimits.x, shadowLimits.y);
  posY = mathf::clamp(posY + step, shadowLimits.x, shadowLimits.y);
  const Vec3 local = transform().localPosition();
  transform().setLocalPosition(Vec3(posX, posY, local.z));
}
