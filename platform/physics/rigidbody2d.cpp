/*
 * Keeps a body's velocity and gathered force between the components that write them and the
 * physics world that takes them, and tells that world when the body is enabled or disabled.
 */
#include "platform/physics/rigidbody2d.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"

void Rigidbody2D::setVelocity(Vec2 v) {
  velocity_ = v;
  velocity_written_ = true;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  angular_velocity_ = degreesPerSecond;
  velocity_written_ = true;
}

void Rigidbody2D::addForce(Vec2 force) {
  force_ += force;
}

Vec2 Rigidbody2D::takeForce() {
  const Vec2 f = force_;
  force_ = {};
  return f;
}

bool Rigidbody2D::takeVelocityWrite() {
  const bool written = velocity_written_;
  velocity_written_ = false;
  return written;
}

// Leaves velocity_written_ alone, so that a simulated result is not reported by takeVelocityWrite
// as a component's write.
void Rigidbody2D::storeSimulatedVelocity(Vec2 v, float degreesPerSecond) {
  velocity_ = v;
  angular_velocity_ = degreesPerSecond;
}

void Rigidbody2D::onEnable() {
  if (auto* world = engine().services().get<PhysicsWorld2D>()) world->bodyEnabled(*this);
}

void Rigidbody2D::onDisable() {
  if (auto* world = engine().services().get<PhysicsWorld2D>()) world->bodyDisabled(*this);
}
