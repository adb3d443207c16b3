// A driven kinematic body placed on its target after each step by placeDrivenBody must leave
// Box2D exactly as b2Body::SetTransform leaves it: two worlds built alike, one set through each,
// drive a car into crates (fast and slow, turning, crates arriving late, stretches with no
// dynamic body at all) and must agree bit for bit on every pose, box and contact, in order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "backends/box2d/box2d_include.hpp"
#include "backends/box2d/driven_pose.hpp"

namespace {

constexpr float kStep = 0.02f;

struct DrivenWorld {
  explicit DrivenWorld(bool placed) : placed(placed) {
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (int i = 0; i < 12; ++i) {
      b2PolygonShape wall;
      wall.SetAsBox(0.5f, 0.5f, b2Vec2(-12.0f + 2.0f * static_cast<float>(i), 9.0f), 0.3f);
      ground->CreateFixture(&wall, 0.0f);
    }
    b2BodyDef carDef;
    carDef.type = b2_kinematicBody;
    carDef.allowSleep = false;
    carDef.position.Set(-10.0f, 0.0f);
    car = world.CreateBody(&carDef);
    b2PolygonShape hull;
    hull.SetAsBox(2.1f, 0.95f);
    car->CreateFixture(&hull, 1.0f);
    b2CircleShape detector;
    detector.m_radius = 0.05f;
    b2FixtureDef detectorDef;
    detectorDef.shape = &detector;
    detectorDef.isSensor = true;
    car->CreateFixture(&detectorDef);
  }
  void addCrates(const b2Vec2& at) {
    for (int i = 0; i < 6; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position =
          at + b2Vec2(1.3f * static_cast<float>(i % 3), 1.2f * static_cast<float>(i / 3));
      def.linearDamping = 1.5f;
      def.angularDamping = 2.0f;
      b2Body* crate = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.5f);
      crate->CreateFixture(&box, 1.0f);
    }
  }
  // Drives the car towards the pose, steps, and sets it there.
  void step(const b2Vec2& target, float angle) {
    car->SetLinearVelocity((1.0f / kStep) * (target - car->GetPosition()));
    car->SetAngularVelocity((angle - car->GetAngle()) / kStep);
    if (findContacts) {
      bool anyDynamic = false;
      for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        anyDynamic = anyDynamic || b->GetType() == b2_dynamicBody;
      findContactsBeforeStep(world, anyDynamic);
      findContacts = false;
    }
    world.Step(kStep, 8, 3);
    if (placed)
      findContacts = placeDrivenBody(world, *car, target, angle);
    else
      car->SetTransform(target, angle);
    car->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    car->SetAngularVelocity(0.0f);
  }

  b2World world{b2Vec2(0.0f, 0.0f)};
  b2Body* car = nullptr;
  bool placed;
  bool findContacts = false;
};

template <class T>
void addBits(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every body's pose, sweep and velocity, every fixture's box, and the contacts in the world's
// order with the bodies they join (by creation index) and their touching state.
std::string stateOf(const b2World& world) {
  std::string out;
  std::vector<const b2Body*> bodies;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    bodies.push_back(b);
  const auto indexOf = [&](const b2Body* body) {
    for (std::size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i] == body) return i;
    return bodies.size();
  };
  for (const b2Body* b : bodies) {
    addBits(out, b->GetTransform());
    addBits(out, b->GetWorldCenter());
    addBits(out, b->GetAngle());
    addBits(out, b->GetLinearVelocity());
    addBits(out, b->GetAngularVelocity());
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      addBits(out, f->GetAABB(0));
  }
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    addBits(out, indexOf(c->GetFixtureA()->GetBody()));
    addBits(out, indexOf(c->GetFixtureB()->GetBody()));
    addBits(out, c->IsTouching());
  }
  addBits(out, world.GetContactCount());
  addBits(out, world.GetTreeHeight());
  addBits(out, world.GetTreeBalance());
  addBits(out, world.GetTreeQuality());
  return out;
}

// The car's drive: slow, then fast, then turning and slower; one step at a time.
struct Drive {
  void advance(int i) {
    const float speed = i < 150 ? 2.0f : (i < 400 ? 14.0f : 6.0f);
    heading += i < 250 ? 0.0f : 0.9f * kStep;
    position += kStep * speed * b2Vec2(std::cos(heading), std::sin(heading));
    angle = heading + (i > 500 ? 0.001f * static_cast<float>(i) : 0.0f);
  }
  b2Vec2 position{-10.0f, 0.0f};
  float heading = 0.0f;
  float angle = 0.0f;
};

}  // namespace

TEST(DrivenPose, PlacingTheDrivenBodyLeavesBox2DAsSetTransformDoes) {
  struct Case {
    const char* name;
    int cratesAt;  // the step at which the crates arrive; -1 for none
  };
  for (const Case& c : {Case{"crates from the start", 0}, Case{"crates arriving late", 300},
                        Case{"no dynamic body", -1}}) {
    SCOPED_TRACE(c.name);
    DrivenWorld byTransform(false);
    DrivenWorld placed(true);
    Drive drive;
    int touching = 0;
    for (int i = 0; i < 700; ++i) {
      if (i == c.cratesAt) {
        // Just ahead of the car.
        const b2Vec2 ahead =
            drive.position + 4.0f * b2Vec2(std::cos(drive.heading), std::sin(drive.heading));
        byTransform.addCrates(ahead);
        placed.addCrates(ahead);
      }
      drive.advance(i);
      byTransform.step(drive.position, drive.angle);
      placed.step(drive.position, drive.angle);
      ASSERT_EQ(stateOf(placed.world), stateOf(byTransform.world)) << "step " << i;
      for (const b2Contact* k = placed.world.GetContactList(); k; k = k->GetNext())
        touching += k->IsTouching() ? 1 : 0;
    }
    if (c.cratesAt >= 0) {
      EXPECT_GT(touching, 0) << "the car reaches the crates";
    }
  }
}
