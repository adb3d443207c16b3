#include "backends/box2d/box2d_world.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "backends/box2d/box2d_physics.hpp"
#include "backends/box2d/contact_manager.hpp"
#include "backends/box2d/convex_pieces.hpp"
#include "backends/box2d/driven_pose.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Colliders per shared static body; see the header for why there are several.
constexpr std::size_t kCollidersPerSharedBody = 256;
constexpr float kMaxCoordinate = 1.0e6f;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

std::uint64_t floatBits(float f) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof f);
  std::memcpy(&bits, &f, sizeof f);
  return bits;
}

// Changes whenever a transform from `from` up to (not including) `stop` is written, and when the
// chain itself changes by reparenting.
std::uint64_t chainStamp(const GameObject* from, const GameObject* stop) {
  std::uint64_t h = 0x51ED270B27F3A2C5ull;
  for (const GameObject* o = from; o && o != stop; o = o->parent()) {
    h = mix(h, reinterpret_cast<std::uintptr_t>(o));
    h = mix(h, o->transform().version());
  }
  return h;
}

bool usable(float v) {
  return std::isfinite(v) && std::fabs(v) < kMaxCoordinate;
}
bool usable(Vec2 v) {
  return usable(v.x) && usable(v.y);
}
float nonNegative(float v, float fallback) {
  return std::isfinite(v) ? std::max(v, 0.0f) : fallback;
}

b2BodyType toBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

BodyFrame frameOf(const GameObject& object) {
  return {object.transform().position().xy(), object.transform().rotation()};
}

template <class T>
void eraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

PhysicsWorld2D& installBox2DPhysics(Engine& engine) {
  auto world = std::make_shared<Box2DWorld>(engine);
  engine.addSystem(world);
  engine.services().install<PhysicsWorld2D>(world);
  world->adoptExisting();
  return *world;
}

namespace {
std::uint64_t nextWorldSerial() {
  static std::atomic<std::uint64_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

Box2DWorld::Box2DWorld(Engine& engine) : engine_(engine), serial_(nextWorldSerial()) {
  world_.SetContactListener(this);
}

Box2DWorld::~Box2DWorld() {
  world_.SetContactListener(nullptr);
}

void Box2DWorld::adoptExisting() {
  for (Rigidbody2D* rb : engine_.findAll<Rigidbody2D>())
    if (rb->isActiveAndEnabled()) bodyEnabled(*rb);
  for (Collider2D* c : engine_.findAll<Collider2D>())
    if (c->isActiveAndEnabled()) colliderEnabled(*c);
  for (Joint2D* j : engine_.findAll<Joint2D>())
    if (j->isActiveAndEnabled()) jointEnabled(*j);
}

Vec2 Box2DWorld::gravity() const {
  const b2Vec2 g = world_.GetGravity();
  return {g.x, g.y};
}

void Box2DWorld::setGravity(Vec2 gravity) {
  if (!usable(gravity)) return;
  world_.SetGravity(b2Vec2(gravity.x, gravity.y));
  // Sleeping bodies would not notice.
  for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

// -- bodies and colliders coming and going ------------------------------------------------------

void Box2DWorld::bodyEnabled(Rigidbody2D& rb) {
  if (bodies_.count(&rb)) return;
  auto rec = std::make_unique<BodyRec>();
  rec->rb = &rb;
  pending_bodies_.push_back(rec.get());
  body_order_.push_back(rec.get());
  bodies_.emplace(&rb, std::move(rec));
  // Colliders below now belong to this body (unless a nearer one claims them when re-attached).
  std::vector<const GameObject*> stack{&rb.gameObject()};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components())
      if (auto* collider = dynamic_cast<Collider2D*>(c.get()))
        if (ColliderRec* known = recordOf(*collider)) markPending(*known);
    for (const GameObject* child : o->children())
      stack.push_back(child);
  }
}

void Box2DWorld::bodyDisabled(Rigidbody2D& rb) {
  auto it = bodies_.find(&rb);
  if (it == bodies_.end()) return;
  BodyRec& rec = *it->second;
  if (rec.body) {
    releaseJointsOf(rec);  // before Box2D would free them with the body
    for (ColliderRec* c : std::vector<ColliderRec*>(rec.colliders)) {
      destroyFixtures(*c);
      markPending(*c);  // to the next body up, or a shared static one
    }
    dropOverlaps(rec);
    world_.DestroyBody(rec.body);
    ++layout_edits_;
  }
  eraseValue(pending_bodies_, &rec);
  eraseValue(body_order_, &rec);
  bodies_.erase(it);
}

Box2DWorld::ColliderRec* Box2DWorld::recordOf(const Collider2D& collider) const {
  const Collider2D::WorldRecord& r = collider.worldRecord;
  return r.world == serial_ ? static_cast<ColliderRec*>(r.record) : nullptr;
}

void Box2DWorld::colliderEnabled(Collider2D& collider) {
  if (recordOf(collider)) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->id = next_id_++;
  rec->collider = &collider;
  rec->recordSlot = records_.size();
  collider.worldRecord = {serial_, rec.get()};
  markPending(*rec);
  records_.push_back(std::move(rec));
}

void Box2DWorld::colliderDisabled(Collider2D& collider) {
  ColliderRec* rec = recordOf(collider);
  if (!rec) return;
  collider.worldRecord = {};
  destroyFixtures(*rec);
  // The last record takes its place.
  std::unique_ptr<ColliderRec> owned = std::move(records_[rec->recordSlot]);
  if (rec->recordSlot + 1 != records_.size()) {
    records_[rec->recordSlot] = std::move(records_.back());
    records_[rec->recordSlot]->recordSlot = rec->recordSlot;
  }
  records_.pop_back();
  if (rec->pending) {
    rec->removed = true;
    removed_.push_back(std::move(owned));
  }
}

void Box2DWorld::colliderChanged(Collider2D& collider) {
  if (ColliderRec* rec = recordOf(collider)) markPending(*rec);
}

void Box2DWorld::markPending(ColliderRec& rec) {
  if (rec.pending) return;
  rec.pending = true;
  pending_colliders_.push_back(&rec);
}

void Box2DWorld::attachPending() {
  for (BodyRec* b : pending_bodies_)
    createBody(*b);
  pending_bodies_.clear();
  for (ColliderRec* rec : pending_colliders_) {
    if (rec->removed) continue;
    rec->pending = false;
    rebuild(*rec, ownerFor(*rec->collider));
  }
  pending_colliders_.clear();
  removed_.clear();
}

void Box2DWorld::createBody(BodyRec& rec) {
  Rigidbody2D& rb = *rec.rb;
  const Transform& t = rb.gameObject().transform();
  Vec2 position = t.position().xy();
  float degrees = t.rotation();
  if (!usable(position) || !usable(degrees)) {
    Log::error(rb.gameObject().path() +
               ": Rigidbody2D: the position or rotation is out of range; "
               "the body starts at the origin");
    position = {};
    degrees = 0.0f;
  }
  b2BodyDef def;
  def.type = toBox2D(rb.bodyType);
  def.position.Set(position.x, position.y);
  def.angle = degrees * kDeg2Rad;
  rb.takeVelocityWrite();
  if (usable(rb.velocity())) def.linearVelocity.Set(rb.velocity().x, rb.velocity().y);
  if (usable(rb.angularVelocity())) def.angularVelocity = rb.angularVelocity() * kDeg2Rad;
  def.linearDamping = nonNegative(rb.drag, 0.0f);
  def.angularDamping = nonNegative(rb.angularDrag, 0.0f);
  def.gravityScale = std::isfinite(rb.gravityScale) ? rb.gravityScale : 1.0f;
  def.fixedRotation = rb.freezeRotation;
  // A kinematic body only moves when told to; asleep it would miss that.
  def.allowSleep = rb.bodyType != RigidbodyType2D::Kinematic;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
  rec.body = world_.CreateBody(&def);
  rec.type = rb.bodyType;
  rec.fixedRotation = rb.freezeRotation;
  rec.mass = rb.mass;
  rec.massDirty = true;
  rec.stamp = moveStamp(rb);
  rec.synced = rec.body->GetTransform();
  rec.syncedAngle = rec.body->GetAngle();
}

std::uint64_t Box2DWorld::moveStamp(const Rigidbody2D& rb) const {
  const GameObject& object = rb.gameObject();
  if (rb.bodyType != RigidbodyType2D::Dynamic) return chainStamp(&object, nullptr);
  const GameObject* above = object.parent();
  for (; above; above = above->parent())
    if (const auto* body = above->getComponent<Rigidbody2D>(); body && bodies_.count(body)) break;
  return chainStamp(&object, above);
}

Box2DWorld::BodyRec* Box2DWorld::ownerFor(const Collider2D& collider) {
  for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()))
        if (auto it = bodies_.find(rb); it != bodies_.end() && it->second->body)
          return it->second.get();
  return nullptr;
}

Box2DWorld::BodyRec& Box2DWorld::sharedStaticBody() {
  for (auto& s : shared_)
    if (s->colliders.size() < kCollidersPerSharedBody) return *s;
  auto rec = std::make_unique<BodyRec>();
  b2BodyDef def;  // static, at the origin: fixtures are placed in world coordinates
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec.get());
  rec->body = world_.CreateBody(&def);
  rec->type = RigidbodyType2D::Static;
  shared_.push_back(std::move(rec));
  return *shared_.back();
}

void Box2DWorld::rebuild(ColliderRec& rec, BodyRec* owner) {
  destroyFixtures(rec);
  BodyRec& target = owner ? *owner : sharedStaticBody();
  rec.owner = &target;
  rec.ownerSlot = target.colliders.size();
  target.colliders.push_back(&rec);
  if (!owner) addToGroup(rec);
  createFixtures(rec);
  rec.stamp = colliderStamp(rec);
}

std::uint64_t Box2DWorld::colliderStamp(const ColliderRec& rec) const {
  const GameObject& object = rec.collider->gameObject();
  if (!rec.owner || !rec.owner->rb) return chainStamp(&object, nullptr);
  // The body's own moves do not change the fixtures; its scale does.
  const GameObject& bodyObject = rec.owner->rb->gameObject();
  const Vec3 scale = bodyObject.transform().lossyScale();
  return mix(mix(chainStamp(&object, &bodyObject), floatBits(scale.x)), floatBits(scale.y));
}

void Box2DWorld::createFixtures(ColliderRec& rec) {
  Collider2D& c = *rec.collider;
  BodyRec& owner = *rec.owner;
  const BodyFrame frame = owner.rb ? frameOf(owner.rb->gameObject()) : BodyFrame{};
  PlacedShape placed = placeShape(c.shape(), c.gameObject().transform(), frame);
  if (!placed.problem.empty() && !rec.warned) {
    Log::error(c.gameObject().path() + ": " + c.kindName() + ": " + placed.problem);
    rec.warned = true;
  }
  rec.tags.clear();
  for (std::size_t i = 0; i < placed.pieces.size(); ++i)
    rec.tags.push_back({&rec, i});
  b2FixtureDef def;
  def.friction = nonNegative(c.friction, 0.4f);
  def.restitution = nonNegative(c.bounciness, 0.0f);
  def.density = nonNegative(c.density, 1.0f);
  def.isSensor = c.isTrigger;
  for (std::size_t i = 0; i < placed.pieces.size(); ++i) {
    const ConvexPiece& piece = placed.pieces[i];
    b2PolygonShape polygon;
    b2CircleShape circle;
    if (piece.circle) {
      circle.m_p.Set(piece.center.x, piece.center.y);
      circle.m_radius = piece.radius;
      def.shape = &circle;
    } else {
      b2Vec2 corners[b2_maxPolygonVertices];
      for (std::size_t k = 0; k < piece.points.size(); ++k)
        corners[k].Set(piece.points[k].x, piece.points[k].y);
      polygon.Set(corners, static_cast<int32>(piece.points.size()));
      def.shape = &polygon;
    }
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec.tags[i]);
    rec.fixtures.push_back(owner.body->CreateFixture(&def));
  }
  ++layout_edits_;
  owner.fixtureCount += static_cast<int>(rec.fixtures.size());
  owner.massDirty = true;
}

void Box2DWorld::destroyFixtures(ColliderRec& rec) {
  if (!rec.owner) return;
  BodyRec& owner = *rec.owner;
  ++layout_edits_;
  // Box2D ends the fixture's contacts as it goes, which queues their end callbacks.
  for (b2Fixture* f : rec.fixtures) {
    dropOverlaps(f);
    if (tearing_down_ > 0 && !owner.rb)
      retireFixture(owner, f);
    else
      owner.body->DestroyFixture(f);
  }
  owner.fixtureCount -= static_cast<int>(rec.fixtures.size());
  owner.massDirty = true;
  rec.fixtures.clear();
  rec.tags.clear();
  if (owner.rb) {
    eraseValue(owner.colliders, &rec);  // a body's own colliders keep their order
  } else {
    // A shared body holds up to hundreds: the last one takes the leaving one's place.
    auto& list = owner.colliders;
    list[rec.ownerSlot] = list.back();
    list[rec.ownerSlot]->ownerSlot = rec.ownerSlot;
    list.pop_back();
  }
  if (rec.groupSlot >= 0) removeFromGroup(rec);
  rec.owner = nullptr;
}

// Box2D finds a fixture by walking its body's list from the newest one, and a scene goes oldest
// first: freeing a shared body's few hundred fixtures one by one walks the list over and over.
// So while a scene is torn down, a leaving fixture of a shared body only has its touching
// contacts ended, as DestroyFixture would end them (the end callbacks still come with its
// object), and is marked as retired; at the end of the tear-down the retired fixtures go, from
// the front of each list. A retired fixture reports nothing more.
void Box2DWorld::retireFixture(BodyRec& owner, b2Fixture* fixture) {
  for (b2ContactEdge* e = owner.body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if ((c->GetFixtureA() == fixture || c->GetFixtureB() == fixture) && c->IsTouching())
      EndContact(c);
  }
  fixture->GetUserData().pointer = 0;
  owner.retired = true;
  retired_ = true;
}

void Box2DWorld::freeRetiredFixtures() {
  if (!retired_) return;
  retired_ = false;
  ++layout_edits_;
  for (auto& shared : shared_) {
    if (!shared->retired) continue;
    shared->retired = false;
    b2Body& body = *shared->body;
    for (b2Fixture* f = body.GetFixtureList(); f;) {
      b2Fixture* next = f->GetNext();
      if (f->GetUserData().pointer == 0) body.DestroyFixture(f);
      f = next;
    }
  }
}

// A scene torn down from a callback of another tear-down nests inside it.
void Box2DWorld::tearDownBegins() {
  ++tearing_down_;
}

void Box2DWorld::tearDownEnds() {
  if (tearing_down_ > 0 && --tearing_down_ == 0) freeRetiredFixtures();
}

// The new scene's bodies and colliders are made as part of its load, in the order its first step
// would make them, and so is Box2D's first search of the broad phase over their proxies (every
// new proxy is looked up once): both cost far more than a step in a scene of thousands of walls.
void Box2DWorld::sceneBuilt() {
  freeRetiredFixtures();
  attachPending();
  contactManagerOf(world_).FindNewContacts();
}

void Box2DWorld::addToGroup(ColliderRec& rec) {
  GameObject& root = rec.collider->gameObject().root();
  auto [it, added] = group_of_root_.try_emplace(&root);
  StaticGroup& group = it->second;
  if (added) {
    group.root = &root;
    group.seen = root.subtreeTransformVersion();
    group.index = groups_.size();
    groups_.push_back(&group);
    root.setMovesWatched(true);  // syncColliders hears of its moves instead of polling it
  }
  rec.group = &group;
  rec.groupSlot = static_cast<std::ptrdiff_t>(group.colliders.size());
  group.colliders.push_back(&rec);
}

void Box2DWorld::removeFromGroup(ColliderRec& rec) {
  StaticGroup& group = *rec.group;
  auto& list = group.colliders;
  const auto slot = static_cast<std::size_t>(rec.groupSlot);
  list[slot] = list.back();
  list[slot]->groupSlot = rec.groupSlot;
  list.pop_back();
  rec.groupSlot = -1;
  rec.group = nullptr;
  if (!list.empty()) return;
  // An empty group goes, so that a new object at the same address starts afresh. The last
  // group takes its place in the order.
  const GameObject* root = group.root;  // the key outlives the node it is erased from
  root->setMovesWatched(false);
  groups_[group.index] = groups_.back();
  groups_[group.index]->index = group.index;
  groups_.pop_back();
  group_of_root_.erase(root);
}

// -- contacts -----------------------------------------------------------------------------------

ContactSide Box2DWorld::sideOf(const ColliderRec& rec) const {
  ContactSide side;
  side.id = rec.id;
  side.collider = rec.collider;
  if (rec.owner && rec.owner->rb) side.body = &rec.owner->rb->gameObject();
  return side;
}

void Box2DWorld::pieceTouch(b2Fixture* a, b2Fixture* b, bool began) {
  const auto* ta = reinterpret_cast<const FixtureTag*>(a->GetUserData().pointer);
  const auto* tb = reinterpret_cast<const FixtureTag*>(b->GetUserData().pointer);
  if (!ta || !tb) return;  // a retired fixture: its contacts were ended when it was retired
  const bool trigger = a->IsSensor() || b->IsSensor();
  if (began)
    book_.pieceBegan(sideOf(*ta->rec), sideOf(*tb->rec), trigger);
  else
    book_.pieceEnded(sideOf(*ta->rec), sideOf(*tb->rec), trigger);
}

void Box2DWorld::BeginContact(b2Contact* contact) {
  pieceTouch(contact->GetFixtureA(), contact->GetFixtureB(), true);
}

void Box2DWorld::EndContact(b2Contact* contact) {
  pieceTouch(contact->GetFixtureA(), contact->GetFixtureB(), false);
}

// -- the step -----------------------------------------------------------------------------------

void Box2DWorld::fixedStep(float h) {
  freeRetiredFixtures();  // normally gone already, at the end of the tear-down
  attachPending();
  syncColliders();
  for (BodyRec* b : body_order_)
    syncBody(*b, h);
  const bool anyDynamic = std::any_of(body_order_.begin(), body_order_.end(), [](const BodyRec* b) {
    return b->body && b->body->GetType() == b2_dynamicBody;
  });
  // Continuous collision only ever moves dynamic bodies.
  world_.SetContinuousPhysics(anyDynamic);
  connectWaitingJoints();
  syncJoints();
  book_.holdEnds();
  if (find_contacts_) findContactsBeforeStep(world_, anyDynamic);
  find_contacts_ = false;
  world_.Step(h, kVelocityIterations, kPositionIterations);
  ++steps_;
  for (BodyRec* b : body_order_)
    b->stepped = b->body != nullptr;
  writeBack();
  storeJointStates();
  findKinematicContacts();
  book_.releaseEnds();
}

void Box2DWorld::afterFixedStep() {
  book_.dispatch();
}

void Box2DWorld::objectDestroyed(GameObject& object) {
  // A collider moved out from under this root since the last step still sits in its group; it
  // joins the group of its new root before the group's root is freed.
  if (auto it = group_of_root_.find(&object); it != group_of_root_.end()) {
    const auto& colliders = it->second.colliders;
    for (ColliderRec* c : std::vector<ColliderRec*>(colliders.begin(), colliders.end())) {
      destroyFixtures(*c);
      markPending(*c);
    }
  }
  // The object's ends are queued by now; deliver them while both sides still exist.
  book_.dispatch(&object);
}

void Box2DWorld::syncColliders() {
  moved_.clear();
  for (BodyRec* b : body_order_)
    for (ColliderRec* c : b->colliders)
      if (colliderStamp(*c) != c->stamp) moved_.push_back(c);
  // Only the groups whose root reported a move, in the order of the groups.
  engine_.takeWatchedMoves(moved_roots_);
  moved_groups_.clear();
  for (GameObject* root : moved_roots_)
    if (auto it = group_of_root_.find(root); it != group_of_root_.end())
      moved_groups_.push_back(it->second.index);
  std::sort(moved_groups_.begin(), moved_groups_.end());
  for (std::size_t index : moved_groups_) {
    StaticGroup& g = *groups_[index];
    if (g.root->subtreeTransformVersion() == g.seen) continue;
    g.seen = g.root->subtreeTransformVersion();
    for (ColliderRec* c : g.colliders)
      if (colliderStamp(*c) != c->stamp) moved_.push_back(c);
  }
  for (ColliderRec* c : moved_)
    rebuild(*c, ownerFor(*c->collider));
}

void Box2DWorld::syncBody(BodyRec& rec, float h) {
  if (!rec.body) return;
  Rigidbody2D& rb = *rec.rb;
  b2Body& body = *rec.body;
  if (rb.bodyType != rec.type) {
    body.SetType(toBox2D(rb.bodyType));  // ends and remakes the body's contacts
    ++layout_edits_;
    body.SetSleepingAllowed(rb.bodyType != RigidbodyType2D::Kinematic);
    rec.type = rb.bodyType;
    rec.massDirty = true;
  }
  body.SetLinearDamping(nonNegative(rb.drag, 0.0f));
  body.SetAngularDamping(nonNegative(rb.angularDrag, 0.0f));
  if (std::isfinite(rb.gravityScale) && rb.gravityScale != body.GetGravityScale()) {
    body.SetGravityScale(rb.gravityScale);
    body.SetAwake(true);
  }
  if (rb.freezeRotation != rec.fixedRotation) {
    body.SetFixedRotation(rb.freezeRotation);
    rec.fixedRotation = rb.freezeRotation;
    rec.massDirty = true;
  }
  if (rb.mass != rec.mass) {
    rec.mass = rb.mass;
    rec.massDirty = true;
  }
  if (rec.massDirty) applyMass(rec);

  // A transform written since the last step moves the body.
  const GameObject& object = rb.gameObject();
  const std::uint64_t stamp = moveStamp(rb);
  if (stamp != rec.stamp) {
    rec.stamp = stamp;
    const Vec2 p = object.transform().position().xy();
    const float degrees = object.transform().rotation();
    if (!usable(p) || !usable(degrees)) {
      if (!rec.warned)
        Log::error(object.path() +
                   ": Rigidbody2D: the position or rotation is out of range; the "
                   "body stays where it was");
      rec.warned = true;
    } else if (rec.type == RigidbodyType2D::Kinematic && rec.stepped) {
      rec.driven = true;
      rec.targetPosition.Set(p.x, p.y);
      rec.targetAngle = degrees * kDeg2Rad;
    } else {
      // (A kinematic body made with the scene and placed before its first step starts there, as
      // if it had been made there.)
      body.SetTransform(b2Vec2(p.x, p.y), degrees * kDeg2Rad);
      if (rec.type == RigidbodyType2D::Dynamic) body.SetAwake(true);
      if (rec.type == RigidbodyType2D::Static) ++layout_edits_;
    }
  }
  if (rb.takeVelocityWrite()) {
    const Vec2 v = rb.velocity();
    const float w = rb.angularVelocity();
    if (usable(v) && usable(w)) {
      body.SetLinearVelocity(b2Vec2(v.x, v.y));
      body.SetAngularVelocity(w * kDeg2Rad);
    }
  }
  if (rec.driven) {
    // The drive lasts this step only; the body then gets back the velocity it had.
    rec.heldVelocity = body.GetLinearVelocity();
    rec.heldAngular = body.GetAngularVelocity();
    const b2Vec2 d = rec.targetPosition - body.GetPosition();
    const float turn = std::remainder(rec.targetAngle - body.GetAngle(), 2.0f * b2_pi);
    body.SetLinearVelocity((1.0f / h) * d);
    body.SetAngularVelocity(turn / h);
  }
  const Vec2 force = rb.takeForce();
  if (rec.type == RigidbodyType2D::Dynamic && usable(force) && (force.x != 0.0f || force.y != 0.0f))
    body.ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  rec.synced = body.GetTransform();
  rec.syncedAngle = body.GetAngle();
}

void Box2DWorld::applyMass(BodyRec& rec) {
  rec.massDirty = false;
  if (rec.type != RigidbodyType2D::Dynamic) return;
  // The colliders' densities say how the mass is spread; the body's mass says how much there is.
  float shapeMass = 0.0f;
  b2Vec2 center(0.0f, 0.0f);
  float inertia = 0.0f;  // about the body origin
  for (b2Fixture* f = rec.body->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, f->GetDensity() > 0.0f ? f->GetDensity() : 1.0f);
    shapeMass += md.mass;
    center += md.mass * md.center;
    inertia += md.I;
  }
  const float mass = std::isfinite(rec.mass) ? std::max(rec.mass, 1.0e-4f) : 1.0f;
  b2MassData data;
  data.mass = mass;
  data.center = shapeMass > 0.0f ? (1.0f / shapeMass) * center : b2Vec2(0.0f, 0.0f);
  const float offsetSq = b2Dot(data.center, data.center);
  float aboutCenter = shapeMass > 0.0f ? inertia * (mass / shapeMass) - mass * offsetSq : 0.0f;
  // Box2D needs a positive inertia about the centre; rounding can take it to zero or below.
  const float floor = mass * std::max(0.01f, 1.0e-5f * offsetSq);
  if (!(aboutCenter > floor)) aboutCenter = floor;
  data.I = aboutCenter + mass * offsetSq;
  rec.body->SetMassData(&data);
}

void Box2DWorld::writeBack() {
  // Parents before children, so that a child's world pose is written under its parent's new one.
  depth_order_.clear();
  for (BodyRec* b : body_order_) {
    if (!b->body) continue;
    int depth = 0;
    b->nested = false;
    for (const GameObject* o = b->rb->gameObject().parent(); o; o = o->parent()) {
      ++depth;
      if (!b->nested)
        if (const auto* above = o->getComponent<Rigidbody2D>()) b->nested = bodies_.count(above);
    }
    depth_order_.emplace_back(depth, b);
  }
  // Usually in order already; the sort would still take a buffer from the heap every step.
  const auto shallower = [](const auto& x, const auto& y) { return x.first < y.first; };
  if (!std::is_sorted(depth_order_.begin(), depth_order_.end(), shallower))
    std::stable_sort(depth_order_.begin(), depth_order_.end(), shallower);
  for (auto& entry : depth_order_) {
    BodyRec* b = entry.second;
    b2Body& body = *b->body;
    Transform& t = b->rb->gameObject().transform();
    if (b->driven) {
      b->driven = false;
      // Also when the drive landed exactly (nearly always): the set renews the body's boxes in
      // the broad phase, and that tree decides the order of later contacts with dynamic bodies.
      if (placeDrivenBody(world_, body, b->targetPosition, b->targetAngle)) find_contacts_ = true;
      body.SetLinearVelocity(b->heldVelocity);
      body.SetAngularVelocity(b->heldAngular);
      continue;
    }
    if (b->type == RigidbodyType2D::Static) continue;
    const b2Vec2 p = body.GetPosition();
    // A body below another one has just been carried along by its parent's moves; it goes back
    // to its own pose.
    const bool nested = b->nested;
    if (nested || p.x != b->synced.p.x || p.y != b->synced.p.y)
      t.setPosition({p.x, p.y, t.position().z});
    if (nested || body.GetAngle() != b->syncedAngle) t.setRotation(body.GetAngle() * kRad2Deg);
    if (b->type == RigidbodyType2D::Dynamic) {
      const b2Vec2 v = body.GetLinearVelocity();
      b->rb->storeSimulatedVelocity({v.x, v.y}, body.GetAngularVelocity() * kRad2Deg);
    }
  }
  // Our own writes are not moves by a component.
  for (auto& [depth, b] : depth_order_)
    b->stamp = moveStamp(*b->rb);
}
