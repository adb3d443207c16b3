// Joints: hinge (Box2D revolute) and fixed (Box2D weld) joints between two simulated bodies. The
// connected body is Box2D's body A and the joint's own body is body B, so that the joint angle is
// the own body's turn relative to the connected one.
#include <algorithm>

#include "backends/box2d/box2d_world.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

// Only makes a record; `connectWaitingJoints` creates the Box2D joint later, once both bodies are
// simulated. `waiting_joints_` counts the records without a handle, and `joint_order_` lists the
// records in the order of enabling while `joints_` owns them.
void Box2DWorld::jointEnabled(Joint2D& joint) {
  if (joints_.count(&joint)) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = &joint;
  joint_order_.push_back(rec.get());
  joints_.emplace(&joint, std::move(rec));
  ++waiting_joints_;
}

void Box2DWorld::jointDisabled(Joint2D& joint) {
  auto it = joints_.find(&joint);
  if (it == joints_.end()) return;
  if (it->second->handle) releaseJoint(*it->second);
  // The order list holds raw pointers, so its entry has to go before the record is destroyed.
  joint_order_.erase(std::remove(joint_order_.begin(), joint_order_.end(), it->second.get()),
                     joint_order_.end());
  // A connected joint was counted as waiting again by `releaseJoint`, so one decrement is right in
  // both cases.
  --waiting_joints_;
  joints_.erase(it);
}

Box2DWorld::BodyRec* Box2DWorld::simulatedBody(const Rigidbody2D* rb) {
  if (!rb) return nullptr;
  auto it = bodies_.find(rb);
  return it != bodies_.end() && it->second->body ? it->second.get() : nullptr;
}

// Puts the record back among the waiting ones, so that a later `connectWaitingJoints` can join the
// bodies again. The record stays in `joint_order_`, which lets `releaseJointsOf` call this while
// looping over that list.
void Box2DWorld::releaseJoint(JointRec& rec) {
  world_.DestroyJoint(rec.handle);
  rec.handle = nullptr;
  rec.own = rec.other = nullptr;
  rec.joint->noteConnected(false);
  ++waiting_joints_;
}

// Box2D destroys a body's joints along with the body, so this has to run before that or the
// handles kept here would dangle.
void Box2DWorld::releaseJointsOf(const BodyRec& body) {
  for (JointRec* j : joint_order_)
    if (j->handle && (j->own == &body || j->other == &body)) releaseJoint(*j);
}

void Box2DWorld::connectWaitingJoints() {
  if (waiting_joints_ == 0) return;
  for (JointRec* j : joint_order_)
    if (!j->handle && connectJoint(*j)) --waiting_joints_;
}

bool Box2DWorld::connectJoint(JointRec& rec) {
  Joint2D& joint = *rec.joint;
  const GameObject& object = joint.gameObject();
  const auto warn = [&](const std::string& what) {
    // A joint that cannot connect is tried again on later calls, so only the first problem of a
    // record is logged. Disabling and enabling the joint makes a new record, which can warn again.
    if (!rec.warned) Log::error(object.path() + ": " + joint.kindName() + ": " + what);
    rec.warned = true;
  };
  const Rigidbody2D* ownBody = object.getComponent<Rigidbody2D>();
  if (!ownBody) {
    warn("there is no Rigidbody2D on this object; the joint does nothing");
    return false;
  }
  if (!joint.connectedBody) {
    warn("no connected body; the joint does nothing");
    return false;
  }
  if (joint.connectedBody.get() == ownBody) {
    warn("the connected body is the joint's own body; the joint does nothing");
    return false;
  }
  BodyRec* own = simulatedBody(ownBody);
  BodyRec* other = simulatedBody(joint.connectedBody.get());
  if (!own || !other) return false;  // one of them is disabled for now

  const Transform& ownT = object.transform();
  const Transform& otherT = joint.connectedBody->gameObject().transform();
  const Vec3 ownWorld = ownT.transformPoint(Vec3(joint.anchor));
  const Vec3 otherWorld = joint.autoConfigureConnectedAnchor
                              ? ownWorld
                              : otherT.transformPoint(Vec3(joint.connectedAnchor));
  // The computed anchor is written back to the component in the connected object's own space: with
  // the own anchor at world (3, 1) and an unrotated, unscaled connected object at (1, 1), it
  // becomes (2, 0).
  if (joint.autoConfigureConnectedAnchor)
    joint.connectedAnchor = otherT.inverseTransformPoint(ownWorld).xy();
  b2Body* a = other->body;
  b2Body* b = own->body;
  // Box2D bodies carry no scale, so the anchors go from object space to world space, scale
  // included, and only then into each body's frame.
  const b2Vec2 localA = a->GetLocalPoint(b2Vec2(otherWorld.x, otherWorld.y));
  const b2Vec2 localB = b->GetLocalPoint(b2Vec2(ownWorld.x, ownWorld.y));
  // The pose at the moment of connecting becomes joint angle zero. With the connected body at 30
  // degrees and the own body at 50, the reference is 20, so an own angle of 60 later reads as 10.
  // Connecting again takes a new reference.
  const float reference = b->GetAngle() - a->GetAngle();

  // Both joint kinds share their bodies, anchors, reference angle and collision switch.
  const auto connect = [&](auto& def) {
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    def.referenceAngle = reference;
    def.collideConnected = joint.enableCollision;
  };
  if (auto* hinge = dynamic_cast<HingeJoint2D*>(&joint)) {
    b2RevoluteJointDef def;
    connect(def);
    def.enableLimit = hinge->useLimits;
    // Box2D needs the lower limit not to exceed the upper one, so limits given as 45 and -10 are
    // passed on as -10 to 45.
    def.lowerAngle = std::min(hinge->lowerAngle, hinge->upperAngle) * kDeg2Rad;
    def.upperAngle = std::max(hinge->lowerAngle, hinge->upperAngle) * kDeg2Rad;
    def.enableMotor = hinge->useMotor;
    def.motorSpeed = hinge->motorSpeed * kDeg2Rad;
    def.maxMotorTorque = std::max(hinge->maxMotorTorque, 0.0f);
    rec.handle = world_.CreateJoint(&def);
  } else {
    b2WeldJointDef def;
    connect(def);
    rec.handle = world_.CreateJoint(&def);
  }
  rec.own = own;
  rec.other = other;
  joint.noteConnected(true);
  return true;
}

// Only limits and motor settings are passed on to a live joint. Anchors, the reference angle and
// the collision switch keep the values they had in `connectJoint` until the joint is released and
// connected again.
void Box2DWorld::syncJoints() {
  // Hinge settings changed by components take effect at the next step.
  for (JointRec* j : joint_order_) {
    auto* hinge = j->handle ? dynamic_cast<HingeJoint2D*>(j->joint) : nullptr;
    if (!hinge) continue;
    // The static cast holds because `connectJoint` makes a revolute joint for every HingeJoint2D.
    auto* revolute = static_cast<b2RevoluteJoint*>(j->handle);
    revolute->EnableLimit(hinge->useLimits);
    revolute->SetLimits(std::min(hinge->lowerAngle, hinge->upperAngle) * kDeg2Rad,
                        std::max(hinge->lowerAngle, hinge->upperAngle) * kDeg2Rad);
    revolute->EnableMotor(hinge->useMotor);
    revolute->SetMotorSpeed(hinge->motorSpeed * kDeg2Rad);
    revolute->SetMaxMotorTorque(std::max(hinge->maxMotorTorque, 0.0f));
  }
}

// Copies the simulated angle and speed back to the hinge components, turning Box2D's radians into
// degrees. Hinges that are still waiting are skipped, as they have no Box2D joint to read.
void Box2DWorld::storeJointStates() {
  for (JointRec* j : joint_order_) {
    auto* hinge = j->handle ? dynamic_cast<HingeJoint2D*>(j->joint) : nullptr;
    if (!hinge) continue;
    const auto* revolute = static_cast<const b2RevoluteJoint*>(j->handle);
    hinge->storeSimulatedAngle(revolute->GetJointAngle() * kRad2Deg,
                               revolute->GetJointSpeed() * kRad2Deg);
  }
}
