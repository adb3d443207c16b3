/*
 * Reports collider changes to the physics world, if the engine has one, and builds each collider's
 * outline in local space with its offset applied.
 */
#include "platform/physics/collider2d.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"

void Collider2D::refresh() {
  // A disabled collider can skip this, since its fields are read when it is enabled.
  if (!isActiveAndEnabled()) return;
  if (auto* world = engine().services().get<PhysicsWorld2D>()) world->colliderChanged(*this);
}

void Collider2D::onEnable() {
  if (auto* world = engine().services().get<PhysicsWorld2D>()) world->colliderEnabled(*this);
}

void Collider2D::onDisable() {
  if (auto* world = engine().services().get<PhysicsWorld2D>()) world->colliderDisabled(*this);
}

ColliderShape2D BoxCollider2D::shape() const {
  // Corners lie half the size from the offset: size 2 by 1 gives x ±1 and y ±0.5,
  // counter-clockwise from bottom left.
  const Vec2 h = size * 0.5f;
  ColliderShape2D s;
  s.points = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
              offset + Vec2{-h.x, h.y}};
  return s;
}

ColliderShape2D CircleCollider2D::shape() const {
  ColliderShape2D s;
  s.type = ColliderShape2D::Type::Circle;
  s.center = offset;
  s.radius = radius;
  return s;
}

ColliderShape2D PolygonCollider2D::shape() const {
  ColliderShape2D s;
  s.points.reserve(points.size());
  for (Vec2 p : points)
    s.points.push_back(p + offset);
  return s;
}
