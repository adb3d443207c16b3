// Contacts of kinematic bodies with static and kinematic ones, which Box2D does not make: found
// after each step by asking the broad phase what overlaps each fixture of such a body.
#include <algorithm>

#include "backends/box2d/box2d_world.hpp"

bool Box2DWorld::wantsKinematicQuery(const BodyRec& rec) const {
  return rec.body && rec.rb && rec.type == RigidbodyType2D::Kinematic &&
         rec.rb->fullKinematicContacts;
}

void Box2DWorld::findKinematicContacts() {
  struct Query final : b2QueryCallback {
    const Box2DWorld* world = nullptr;
    b2Fixture* own = nullptr;
    const FixtureTag* ownTag = nullptr;
    std::vector<BodyRec::Overlap>* found = nullptr;

    bool ReportFixture(b2Fixture* other) override {
      b2Body* otherBody = other->GetBody();
      if (otherBody == own->GetBody() || otherBody->GetType() == b2_dynamicBody) return true;
      const auto* otherTag = reinterpret_cast<const FixtureTag*>(other->GetUserData().pointer);
      // Two such kinematic bodies: the pair is found from the side with the lower collider id.
      const auto* otherRec = reinterpret_cast<const BodyRec*>(otherBody->GetUserData().pointer);
      if (world->wantsKinematicQuery(*otherRec) && otherTag->rec->id < ownTag->rec->id) return true;
      if (!b2TestOverlap(own->GetShape(), 0, other->GetShape(), 0, own->GetBody()->GetTransform(),
                         otherBody->GetTransform()))
        return true;
      found->push_back(
          {{ownTag->rec->id, ownTag->piece, otherTag->rec->id, otherTag->piece}, own, other});
      return true;
    }
  };
  auto byKey = [](const BodyRec::Overlap& a, const BodyRec::Overlap& b) {
    return std::lexicographical_compare(a.key, a.key + 4, b.key, b.key + 4);
  };

  for (BodyRec* b : body_order_) {
    if (!wantsKinematicQuery(*b)) {
      if (!b->overlaps.empty()) dropOverlaps(*b);
      continue;
    }
    found_.clear();
    Query query;
    query.world = this;
    query.found = &found_;
    for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
      query.own = f;
      query.ownTag = reinterpret_cast<const FixtureTag*>(f->GetUserData().pointer);
      world_.QueryAABB(&query, f->GetAABB(0));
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
