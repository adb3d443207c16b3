/*
 * Tells the physics world, if present, when a joint is enabled or disabled.
 */
#include "platform/physics/joint2d.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"

void Joint2D::onEnable() {
  if (auto* world = engine().services().get<PhysicsWorld2D>()) world->jointEnabled(*this);
}

void Joint2D::onDisable() {
  if (auto* world = engine().services().get<PhysicsWorld2D>()) world->jointDisabled(*this);
  // Cleared even when there is no world.
  connected_ = false;
}
