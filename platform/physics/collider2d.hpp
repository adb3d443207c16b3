#pragma once
// 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object or one of its
// ancestors; without one it is static. Contacts are reported to every component of the collider's
// object and of its body's object (see Component::onTriggerEnter2D and friends).
//
// The shape fields are read when the collider is enabled and whenever its object (or an ancestor
// up to its body) moves, turns or scales; after changing them in code, call refresh().
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

// A collider's outline in its object's local space (before the object's scale).
struct ColliderShape2D {
  enum class Type { Polygon, Circle };
  Type type = Type::Polygon;
  std::vector<Vec2> points;  // Polygon: the outline in order, either winding
  Vec2 center;               // Circle
  float radius = 0.0f;       // Circle
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;  // reports trigger contacts and never blocks
  Vec2 offset;             // of the shape in the object's local space
  // The physics material: friction 0 is ice; bounciness 0 is no bounce, 1 a perfect one.
  float friction = 0.4f;
  float bounciness = 0.0f;
  float density = 1.0f;  // spreads the body's mass over its colliders

  virtual ColliderShape2D shape() const = 0;
  // Picks up changed fields at the next physics step.
  void refresh();

  // The physics world's own record of this collider, for that world alone: the number of the
  // world that made it (no two worlds share one) and the record. Spares the world a look-up on
  // every call.
  struct WorldRecord {
    std::uint64_t world = 0;
    void* record = nullptr;
  };
  WorldRecord worldRecord;

 private:
  void onEnable() override;
  void onDisable() override;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1.0f, 1.0f};
  ColliderShape2D shape() const override;
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;
  ColliderShape2D shape() const override;
};

class PolygonCollider2D final : public Collider2D {
 public:
  // The outline, convex or not; it must not cross itself.
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  ColliderShape2D shape() const override;
};
