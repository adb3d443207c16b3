// Contacts of kinematic bodies with static and kinematic ones, which Box2D does not make: found
// after each step by asking the broad phase what overlaps each fixture of such a body.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "backends/box2d/box2d_world.hpp"

bool Box2DWorld::wantsKinematicQuery(const BodyRec& rec) const {
  return rec.body && rec.rb && rec.type == RigidbodyType2D::Kinematic &&
         rec.rb->fullKinematicContacts;
}

void Box2DWorld::findKinematicContacts() {
  // One broad-phase query per body, over the union of its fixtures' boxes. A proxy is then taken
  // for each fixture whose box its fat box overlaps: exactly the proxies a query per fixture
  // would have reported, so the pairs found (sorted below) are the same.
  struct Own {
    b2Fixture* fixture;
    const FixtureTag* tag;
    b2AABB box;
  };
  struct Query {
    const Box2DWorld* world = nullptr;
    const b2BroadPhase* broadPhase = nullptr;
    const std::vector<Own>* own = nullptr;
    std::vector<BodyRec::Overlap>* found = nullptr;

    bool QueryCallback(std::int32_t proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      const b2AABB& fat = broadPhase->GetFatAABB(proxyId);
      for (const Own& o : *own)
        if (b2TestOverlap(fat, o.box)) report(o, proxy->fixture);
      return true;
    }
    void report(const Own& o, b2Fixture* other) {
      b2Body* otherBody = other->GetBody();
      if (otherBody == o.fixture->GetBody() || otherBody->GetType() == b2_dynamicBody) return;
      const auto* otherTag = reinterpret_cast<const FixtureTag*>(other->GetUserData().pointer);
      // Two such kinematic bodies: the pair is found from the side with the lower collider id.
      const auto* otherRec = reinterpret_cast<const BodyRec*>(otherBody->GetUserData().pointer);
      if (world->wantsKinematicQuery(*otherRec) && otherTag->rec->id < o.tag->rec->id) return;
      if (!b2TestOverlap(o.fixture->GetShape(), 0, other->GetShape(), 0,
                         o.fixture->GetBody()->GetTransform(), otherBody->GetTransform()))
        return;
      found->push_back(
          {{o.tag->rec->id, o.tag->piece, otherTag->rec->id, otherTag->piece}, o.fixture, other});
    }
  };
  auto byKey = [](const BodyRec::Overlap& a, const BodyRec::Overlap& b) {
    return std::lexicographical_compare(a.key, a.key + 4, b.key, b.key + 4);
  };

  thread_local std::vector<Own> own;
  for (BodyRec* b : body_order_) {
    if (!wantsKinematicQuery(*b)) {
      if (!b->overlaps.empty()) dropOverlaps(*b);
      continue;
    }
    found_.clear();
    own.clear();
    b2AABB all;
    for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& box = f->GetAABB(0);
      if (own.empty())
        all = box;
      else
        all.Combine(box);
      own.push_back({f, reinterpret_cast<const FixtureTag*>(f->GetUserData().pointer), box});
    }
    if (!own.empty()) {
      Query query;
      query.world = this;
      query.broadPhase = &world_.GetContactManager().m_broadPhase;
      query.own = &own;
      query.found = &found_;
      query.broadPhase->Query(&query, all);
    }
    std::sort(found_.begin(), found_.end(), byKey);
    // Begins before ends (ContactBook::holdEnds keeps them so for Box2D's own contacts too).
    for (const auto& now : found_)
      if (!std::binary_search(b->overlaps.begin(), b->overlaps.end(), now, byKey))
        pieceTouch(now.own, now.other, true);
    for (const auto& before : b->overlaps)
      if (!std::binary_search(found_.begin(), found_.end(), before, byKey))
        pieceTouch(before.own, before.other, false);
    b->overlaps.swap(found_);
  }
}

void Box2DWorld::dropOverlaps(const b2Fixture* fixture) {
  for (BodyRec* b : body_order_) {
    auto& list = b->overlaps;
    for (std::size_t k = 0; k < list.size();) {
      if (list[k].own == fixture || list[k].other == fixture) {
        const BodyRec::Overlap gone = list[k];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        pieceTouch(gone.own, gone.other, false);
      } else {
        ++k;
      }
    }
  }
}

void Box2DWorld::dropOverlaps(BodyRec& rec) {
  std::vector<BodyRec::Overlap> gone;
  gone.swap(rec.overlaps);
  for (const auto& o : gone)
    pieceTouch(o.own, o.other, false);
}
