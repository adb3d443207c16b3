#include "backends/box2d/driven_pose.hpp"

#include <cstring>

#include "backends/box2d/contact_manager.hpp"

namespace {

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(const b2Vec2& a, const b2Vec2& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

}  // namespace

bool placeDrivenBody(b2World& world, b2Body& body, const b2Vec2& position, float angle) {
  // A kinematic body's centre is its origin. When position, centre and angle already hold the
  // target's bits, SetTransform would write the same transform and sweep again (a sweep's start
  // is set afresh by the next step before anything reads it).
  const bool landed = body.IsEnabled() && sameBits(body.GetPosition(), position) &&
                      sameBits(body.GetWorldCenter(), position) && sameBits(body.GetAngle(), angle);
  if (!landed) {
    body.SetTransform(position, angle);
    return false;
  }
  // What SetTransform's b2Fixture::Synchronize(xf, xf) does to each proxy: its box becomes the
  // shape's box at the pose, moved with no look-ahead.
  b2BroadPhase& broadPhase = contactManagerOf(world).m_broadPhase;
  const b2Transform& xf = body.GetTransform();
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const int32 children = f->GetShape()->GetChildCount();
    for (int32 child = 0; child < children; ++child) {
      // The proxy's box is its first member; Box2D lends the box out read-only.
      auto& proxy =
          const_cast<b2FixtureProxy&>(*reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(child)));
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, xf, proxy.childIndex);
      proxy.aabb = box;
      broadPhase.MoveProxy(proxy.proxyId, proxy.aabb, b2Vec2_zero);
    }
  }
  return true;
}

void findContactsBeforeStep(b2World& world, bool anyDynamicBody) {
  if (anyDynamicBody) contactManagerOf(world).FindNewContacts();
}
