/*
 * Turns a press into a value from the game clock, clamped before the sign is applied.
 */
#include "game/vehicle/throttle_behaviour.hpp"

#include "platform/core/engine.hpp"
#include "platform/util/math.hpp"

void throttleBehaviour::OnClickDown() {
  _speed = mathf::clamp(_speed + mathf::lerp(0.0f, 1.0f, engine().clock().time()), 0.0f, 1.0f);
  if (negative) _speed = -_speed;
}
