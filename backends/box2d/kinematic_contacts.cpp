// Contacts of kinematic bodies with static and kinematic ones, which Box2D does not make: found
// after each step by testing what overlaps each fixture of such a body.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "backends/box2d/box2d_world.hpp"

bool Box2DWorld::wantsKinematicQuery(const BodyRec& rec) const {
  return rec.body && rec.rb && rec.type == RigidbodyType2D::Kinematic &&
         rec.rb->fullKinematicContacts;
}

namespace {

// How far a body's box may wander from where its static neighbours were last looked up.
constexpr float kNearMargin = 1.0f;
// With more fixtures than this on moving bodies, the broad phase is asked instead of testing each.
constexpr int kMovingFixturesTested = 32;

b2AABB grown(const b2AABB& box, float by) {
  b2AABB out;
  out.lowerBound = box.lowerBound - b2Vec2(by, by);
  out.upperBound = box.upperBound + b2Vec2(by, by);
  return out;
}

}  // namespace

// The candidates of a body's overlaps are the proxies whose fat boxes overlap the union of its
// fixtures' boxes; each is taken for every fixture of the body whose box it overlaps, and then
// tested shape against shape. Static proxies come from a list kept per body (refreshNear), the
// fixtures of moving bodies are tested one by one, and with many of those the broad phase is
// asked for everything at once. The fat box of a moving fixture is stood in for by its own box
// grown by Box2D's margin: both hold every shape that touches it, so the shape test that follows
// keeps the same pairs. The pairs are sorted, so the order they are found in does not matter.
void Box2DWorld::findKinematicContacts() {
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
      offer(broadPhase->GetFatAABB(proxyId), proxy->fixture);
      return true;
    }
    void offer(const b2AABB& fat, b2Fixture* other) {
      for (const Own& o : *own)
        if (b2TestOverlap(fat, o.box)) report(o, other);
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

  // Fixtures on moving bodies, the querying body's own among them.
  int movingFixtures = 0;
  for (const BodyRec* b : body_order_)
    if (b->body && b->body->GetType() != b2_staticBody) movingFixtures += b->fixtureCount;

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
      if (movingFixtures - b->fixtureCount > kMovingFixturesTested) {
        query.broadPhase->Query(&query, all);
      } else {
        refreshNear(*b, all);
        for (const BodyRec::Near& n : b->near)
          if (b2TestOverlap(n.fat, all)) query.offer(n.fat, n.fixture);
        for (const BodyRec* other : body_order_) {
          if (other == b || !other->body || other->body->GetType() == b2_staticBody) continue;
          for (b2Fixture* f = other->body->GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB fat = grown(f->GetAABB(0), b2_aabbExtension);
            if (b2TestOverlap(fat, all)) query.offer(fat, f);
          }
        }
      }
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

void Box2DWorld::refreshNear(BodyRec& rec, const b2AABB& box) {
  if (rec.nearEdits == layout_edits_ && rec.nearRegion.Contains(box)) return;
  rec.nearEdits = layout_edits_;
  rec.nearRegion = grown(box, kNearMargin);
  rec.near.clear();
  struct Collect {
    const b2BroadPhase* broadPhase;
    std::vector<BodyRec::Near>* near;
    bool QueryCallback(std::int32_t proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      if (proxy->fixture->GetBody()->GetType() == b2_staticBody)
        near->push_back({proxy->fixture, broadPhase->GetFatAABB(proxyId)});
      return true;
    }
  };
  Collect collect{&world_.GetContactManager().m_broadPhase, &rec.near};
  collect.broadPhase->Query(&collect, rec.nearRegion);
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
