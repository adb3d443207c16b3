#include "game/vehicle/ackermann_kill_orthogonal_velocity.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody2d.hpp"

void ackermannKillOrthogonalVelocity::start() {
  if (!_rigidbody) _rigidbody = getComponent<Rigidbody2D>();
}

void ackermannKillOrthogonalVelocity::update() {
  if (!_rigidbody) return;
  // Runs every frame; with time stopped (a pause) the car keeps the speed it had.
  if (engine().clock().deltaTime() <= 0.0f) return;
  const Vec3 v = transform().inverseTransformDirection(Vec3(_rigidbody->velocity()));
  relativeVelocity = {v.x * floatinessX, v.y * floatinessY, v.z};
  _rigidbody->setVelocity(transform().transformDirection(relativeVelocity).xy());
}
