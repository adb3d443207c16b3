#pragma once
// PhysicsWorld2D on Box2D 2.4.
//
// Each enabled Rigidbody2D gets a Box2D body; each collider becomes fixtures (one per convex
// piece) on the body it belongs to. Colliders without a body go on shared static bodies, a few
// hundred fixtures each: Box2D walks every body several times per step, so one body per wall
// would cost far more, and one body for thousands of fixtures would make removing them slow (a
// body keeps its fixtures in a singly linked list).
//
// Box2D makes no contacts between a kinematic body and static or kinematic ones. A kinematic body
// with fullKinematicContacts has its overlaps with those found after each step by querying the
// broad phase. A kinematic body whose transform a component writes is driven there by velocity
// during the step, so that it pushes dynamic bodies instead of jumping into them.
#include "backends/box2d/box2d_include.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backends/box2d/contact_book.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/util/small_vector.hpp"

class Engine;

class Box2DWorld final : public PhysicsWorld2D, private b2ContactListener {
 public:
  explicit Box2DWorld(Engine& engine);
  ~Box2DWorld() override;
  Box2DWorld(const Box2DWorld&) = delete;
  Box2DWorld& operator=(const Box2DWorld&) = delete;

  // Takes in the bodies and colliders that were enabled before the world existed.
  void adoptExisting();

  void bodyEnabled(Rigidbody2D& body) override;
  void bodyDisabled(Rigidbody2D& body) override;
  void colliderEnabled(Collider2D& collider) override;
  void colliderDisabled(Collider2D& collider) override;
  void colliderChanged(Collider2D& collider) override;
  void jointEnabled(Joint2D& joint) override;
  void jointDisabled(Joint2D& joint) override;
  Vec2 gravity() const override;
  void setGravity(Vec2 gravity) override;
  long stepCount() const override { return steps_; }
  void outlines(std::vector<ColliderOutline>& out) const override;

  void fixedStep(float stepSeconds) override;
  void afterFixedStep() override;
  void objectDestroyed(GameObject& object) override;
  void tearDownBegins() override;
  void tearDownEnds() override;
  void sceneBuilt() override;

  // Box2D bodies in the world, the shared static ones included (for tests).
  int boxBodyCount() const { return world_.GetBodyCount(); }
  // Box2D joints in the world (for tests).
  int boxJointCount() const { return world_.GetJointCount(); }

 private:
  struct ColliderRec;
  struct StaticGroup;

  struct BodyRec {
    Rigidbody2D* rb = nullptr;  // null for a shared static body
    b2Body* body = nullptr;
    std::vector<ColliderRec*> colliders;
    int fixtureCount = 0;
    std::uint64_t stamp = 0;  // of the object's transform chain, after the last sync
    b2Transform synced;       // the body's pose after the last sync
    float syncedAngle = 0.0f;
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    bool fixedRotation = false;
    float mass = 0.0f;
    bool massDirty = true;
    bool driven = false;  // kinematic, moving to `target` during this step
    b2Vec2 targetPosition;
    float targetAngle = 0.0f;
    b2Vec2 heldVelocity;  // the velocity to restore after a driven step
    float heldAngular = 0.0f;
    bool warned = false;
    bool stepped = false;  // has been through a step since it was made
    bool retired = false;  // a shared body holding retired fixtures (see retireFixture)
    bool nested = false;   // below another simulated body's object, as of the last write-back
    // Overlaps found by the kinematic query, sorted by key.
    struct Overlap {
      std::uint64_t key[4];
      b2Fixture* own;
      b2Fixture* other;
    };
    std::vector<Overlap> overlaps;
    // For the kinematic query: the static fixtures whose fat boxes reach into `nearRegion`,
    // looked up again only when the body's box leaves the region or a static fixture came, went
    // or moved (layout_edits_ moved on).
    struct Near {
      b2Fixture* fixture;
      b2AABB fat;
    };
    std::vector<Near> near;
    b2AABB nearRegion;
    std::uint64_t nearEdits = 0;  // layout_edits_ when `near` was looked up; 0 before that
  };

  // Stored in each fixture's user data.
  struct FixtureTag {
    ColliderRec* rec;
    std::uint64_t piece;
  };

  struct ColliderRec {
    std::uint64_t id = 0;
    Collider2D* collider = nullptr;
    BodyRec* owner = nullptr;  // null while waiting to be attached
    // Nearly always one piece: kept inline, so that thousands of walls allocate nothing here.
    SmallVector<b2Fixture*, 1> fixtures;
    SmallVector<FixtureTag, 1> tags;
    std::uint64_t stamp = 0;  // of the transforms between the collider and its body
    // For colliders on a shared body: their group and their index in it.
    StaticGroup* group = nullptr;
    std::ptrdiff_t groupSlot = -1;
    // Its index in the owner's list of colliders; kept up to date on shared bodies, whose
    // lists are unordered.
    std::size_t ownerSlot = 0;
    std::size_t recordSlot = 0;  // in records_
    bool pending = false;
    bool removed = false;
    bool warned = false;
  };

  // b2ContactListener: called inside Box2D; only queues.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  ContactSide sideOf(const ColliderRec& rec) const;
  void pieceTouch(b2Fixture* a, b2Fixture* b, bool began);

  void attachPending();
  void createBody(BodyRec& rec);
  BodyRec* ownerFor(const Collider2D& collider);
  // The transforms whose writes move the body: a dynamic body below another body is moved by the
  // simulation (its joints), so its stamp stops at that body's object and a move of the body
  // above does not carry it along; any other body follows every transform above it.
  std::uint64_t moveStamp(const Rigidbody2D& rb) const;
  BodyRec& sharedStaticBody();
  void rebuild(ColliderRec& rec, BodyRec* owner);
  void createFixtures(ColliderRec& rec);
  void destroyFixtures(ColliderRec& rec);
  void retireFixture(BodyRec& owner, b2Fixture* fixture);
  void freeRetiredFixtures();
  void markPending(ColliderRec& rec);
  ColliderRec* recordOf(const Collider2D& collider) const;
  void addToGroup(ColliderRec& rec);
  void removeFromGroup(ColliderRec& rec);
  std::uint64_t colliderStamp(const ColliderRec& rec) const;

  void syncColliders();
  void syncBody(BodyRec& rec, float h);
  void applyMass(BodyRec& rec);
  void writeBack();

  // Joints (box2d_joints.cpp).
  struct JointRec {
    Joint2D* joint = nullptr;
    b2Joint* handle = nullptr;  // null while waiting for both bodies
    const BodyRec* own = nullptr;
    const BodyRec* other = nullptr;
    bool warned = false;
  };
  void connectWaitingJoints();
  bool connectJoint(JointRec& rec);
  void releaseJoint(JointRec& rec);
  void releaseJointsOf(const BodyRec& body);
  void syncJoints();
  void storeJointStates();
  BodyRec* simulatedBody(const Rigidbody2D* rb);

  // The kinematic query (kinematic_contacts.cpp).
  void findKinematicContacts();
  void refreshNear(BodyRec& rec, const b2AABB& box);
  void dropOverlaps(const b2Fixture* fixture);
  void dropOverlaps(BodyRec& rec);
  bool wantsKinematicQuery(const BodyRec& rec) const;

  Engine& engine_;
  b2World world_{b2Vec2(0.0f, 0.0f)};
  ContactBook book_;
  std::unordered_map<const Rigidbody2D*, std::unique_ptr<BodyRec>> bodies_;
  // The enabled colliders' records, in no order; each collider points at its own.
  std::vector<std::unique_ptr<ColliderRec>> records_;
  const std::uint64_t serial_;        // this world's number in the colliders' WorldRecord
  std::vector<BodyRec*> body_order_;  // creation order, for deterministic steps
  // Moves on whenever the broad phase's static proxies may have changed: fixtures made or
  // destroyed, a body freed, a static body placed, a body's type changed.
  std::uint64_t layout_edits_ = 1;  // from 1, so that no body has looked its list up yet
  std::vector<std::unique_ptr<BodyRec>> shared_;
  // Colliders on the shared bodies, grouped by root object: a group is looked at only when a
  // transform below its root was written since the last look.
  struct StaticGroup {
    const GameObject* root = nullptr;
    unsigned seen = 0;      // the root's subtree transform version when last looked at
    std::size_t index = 0;  // in groups_
    SmallVector<ColliderRec*, 1> colliders;  // most roots are one wall with one collider
  };
  // The groups by root; a group keeps its place in the map while others come and go, so that
  // its colliders can point at it.
  std::unordered_map<const GameObject*, StaticGroup> group_of_root_;
  // In the order they were made, except that the last one takes the place of one that goes.
  std::vector<StaticGroup*> groups_;
  std::vector<GameObject*> moved_roots_;
  std::vector<std::size_t> moved_groups_;
  std::unordered_map<const Joint2D*, std::unique_ptr<JointRec>> joints_;
  std::vector<JointRec*> joint_order_;  // enabling order, for deterministic steps
  std::size_t waiting_joints_ = 0;
  std::vector<BodyRec*> pending_bodies_;
  std::vector<ColliderRec*> pending_colliders_;
  std::vector<std::unique_ptr<ColliderRec>> removed_;  // still listed in pending_colliders_
  std::vector<BodyRec::Overlap> found_;                // scratch of findKinematicContacts
  std::vector<ColliderRec*> moved_;                    // scratch of syncColliders
  std::vector<std::pair<int, BodyRec*>> depth_order_;  // scratch of writeBack
  std::uint64_t next_id_ = 1;
  long steps_ = 0;
  // A driven body was placed without SetTransform: the next step begins with the search for
  // new contacts that SetTransform would have asked for (placeDrivenBody).
  bool find_contacts_ = false;
  // While a scene is torn down, fixtures of shared bodies are retired rather than destroyed.
  int tearing_down_ = 0;  // nested tear-downs
  bool retired_ = false;
};
