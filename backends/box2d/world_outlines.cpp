// The world's shapes as outlines, read from the Box2D fixtures themselves (not from the
// colliders' fields), so that what is drawn is what collides.
#include <cmath>

#include "backends/box2d/box2d_world.hpp"

namespace {
// Enough sides for a circle to look round; the simulation itself uses the exact circle.
constexpr int kCircleSides = 32;

// Adds at most one outline to `out`. Shapes other than polygons and circles collect no points and
// are dropped by the size test at the end.
void appendFixture(const b2Fixture& fixture, const Collider2D* collider,
                   std::vector<ColliderOutline>& out) {
  const b2Body& body = *fixture.GetBody();
  ColliderOutline outline;
  outline.collider = collider;
  outline.trigger = fixture.IsSensor();
  const b2Shape* shape = fixture.GetShape();
  if (shape->GetType() == b2Shape::e_polygon) {
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    // Box2D keeps vertices in the body's frame, so each goes through the body's current pose.
    for (int i = 0; i < polygon->m_count; ++i) {
      const b2Vec2 p = body.GetWorldPoint(polygon->m_vertices[i]);
      outline.points.push_back({p.x, p.y});
    }
  } else if (shape->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(shape);
    const b2Vec2 centre = body.GetWorldPoint(circle->m_p);
    for (int i = 0; i < kCircleSides; ++i) {
      // Step 8 of 32 is a quarter turn, about 1.571 radians. The first point is not repeated at
      // the end.
      const float a = 6.2831853f * static_cast<float>(i) / kCircleSides;
      outline.points.push_back(
          {centre.x + circle->m_radius * std::cos(a), centre.y + circle->m_radius * std::sin(a)});
    }
  }
  if (outline.points.size() >= 2) out.push_back(std::move(outline));
}
}  // namespace

// Appends without clearing `out`. A fixture whose tag has no record is still outlined, with a null
// collider.
void Box2DWorld::outlines(std::vector<ColliderOutline>& out) const {
  for (const b2Body* body = world_.GetBodyList(); body; body = body->GetNext())
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      // The cast is needed because GetUserData is not const; nothing is written through it.
      const auto* tag =
          reinterpret_cast<const FixtureTag*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
      if (tag) appendFixture(*f, tag->rec ? tag->rec->collider : nullptr, out);  // else retired
    }
}
