#include "backends/box2d/contact_book.hpp"

#include <algorithm>

namespace {
std::pair<std::uint64_t, std::uint64_t> keyOf(std::uint64_t a, std::uint64_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}
}  // namespace

void ContactBook::pieceBegan(const ContactSide& a, const ContactSide& b, bool trigger) {
  if (++pairs_[keyOf(a.id, b.id)] != 1) return;
  queue_.push_back({trigger ? Kind::TriggerEnter : Kind::CollisionEnter, a, b});
}

void ContactBook::pieceEnded(const ContactSide& a, const ContactSide& b, bool trigger) {
  if (holding_) {
    held_.push_back({a, b, trigger});
    return;
  }
  auto it = pairs_.find(keyOf(a.id, b.id));
  if (it == pairs_.end()) return;
  if (--it->second > 0) return;
  pairs_.erase(it);
  // Collisions have no end callback; the pair only stops counting.
  if (trigger) queue_.push_back({Kind::TriggerExit, a, b});
}

void ContactBook::holdEnds() {
  holding_ = true;
}

void ContactBook::releaseEnds() {
  holding_ = false;
  for (const HeldEnd& e : held_)
    pieceEnded(e.a, e.b, e.trigger);
  held_.clear();
}

void ContactBook::dispatch(const GameObject* finished) {
  if (finished) finished_.push_back(finished);
  // Callbacks may queue more events or, when an object is destroyed from one, dispatch in turn:
  // the shared cursor makes every event go out exactly once either way.
  while (next_ < queue_.size()) {
    const Event e = queue_[next_++];
    deliver(e.kind, e.a, e.b);
    deliver(e.kind, e.b, e.a);
  }
  queue_.clear();
  next_ = 0;
  if (finished) finished_.pop_back();
}

void ContactBook::deliver(Kind kind, const ContactSide& own, const ContactSide& other) {
  Collider2D* ownCollider = own.collider.get();
  Collider2D* otherCollider = other.collider.get();
  if (!ownCollider || !otherCollider) return;
  // A collision names the other body's object, a trigger contact the other collider's object.
  const Ref<GameObject> otherObject = (kind == Kind::CollisionEnter && other.body)
                                          ? other.body
                                          : Ref<GameObject>(&otherCollider->gameObject());
  GameObject* colliderObject = &ownCollider->gameObject();
  const Ref<GameObject> body = own.body;
  notify(*colliderObject, kind, own.collider, other.collider, otherObject);
  if (GameObject* b = body.get(); b && b != colliderObject)
    notify(*b, kind, own.collider, other.collider, otherObject);
}

void ContactBook::notify(GameObject& recipient, Kind kind, const Ref<Collider2D>& own,
                         const Ref<Collider2D>& other, const Ref<GameObject>& otherObject) {
  if (std::find(finished_.begin(), finished_.end(), &recipient) != finished_.end()) return;
  const Ref<GameObject> alive(&recipient);
  // Checked before each call: a callback may destroy any of these outside a frame.
  for (std::size_t i = 0; alive && i < recipient.components().size(); ++i) {
    Collider2D* ownCollider = own.get();
    Collider2D* otherCollider = other.get();
    GameObject* otherGameObject = otherObject.get();
    if (!ownCollider || !otherCollider || !otherGameObject) return;
    const Contact2D contact{otherGameObject, otherCollider, ownCollider};
    Component& c = *recipient.components()[i];
    switch (kind) {
      case Kind::TriggerEnter:
        c.onTriggerEnter2D(contact);
        break;
      case Kind::TriggerExit:
        c.onTriggerExit2D(contact);
        break;
      case Kind::CollisionEnter:
        c.onCollisionEnter2D(contact);
        break;
    }
  }
}
