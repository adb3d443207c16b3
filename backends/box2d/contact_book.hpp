#pragma once
// Which colliders touch, and the contact callbacks still to deliver. A collider may be made of
// several pieces (fixtures), so a pair of colliders begins touching with its first touching pair
// of pieces and ends with its last one. Events are queued while the world changes and delivered
// later, from one place, so that no callback runs inside the simulation.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"

// One collider of a pair, as its components and the other side's see it.
struct ContactSide {
  std::uint64_t id = 0;  // the collider's record in the world; unique for the world's life
  Ref<Collider2D> collider;
  Ref<GameObject> body;  // the object of the rigid body it belongs to; null for static colliders
};

class ContactBook {
 public:
  void pieceBegan(const ContactSide& a, const ContactSide& b, bool trigger);
  void pieceEnded(const ContactSide& a, const ContactSide& b, bool trigger);
  // While held, ends wait until release, so that a collider pair whose touching moves from one
  // piece to another within a step does not end and begin again.
  void holdEnds();
  void releaseEnds();

  // Delivers every queued event, including those that callbacks queue meanwhile. `finished` is an
  // object whose components have had onDestroy: it receives nothing.
  void dispatch(const GameObject* finished = nullptr);
  bool pending() const { return next_ < queue_.size(); }
  std::size_t touchingPairs() const { return pairs_.size(); }

 private:
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
  struct Event {
    Kind kind;
    ContactSide a;
    ContactSide b;
  };
  struct KeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const {
      return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
  };

  void deliver(Kind kind, const ContactSide& own, const ContactSide& other);
  void notify(GameObject& recipient, Kind kind, const Ref<Collider2D>& own,
              const Ref<Collider2D>& other, const Ref<GameObject>& otherObject);

  std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, int, KeyHash> pairs_;
  std::vector<Event> queue_;
  std::size_t next_ = 0;
  struct HeldEnd {
    ContactSide a;
    ContactSide b;
    bool trigger;
  };
  std::vector<HeldEnd> held_;
  bool holding_ = false;
  std::vector<const GameObject*> finished_;
};
