// Hinge and fixed joints between real Box2D bodies, bodies of their own for child objects, and the
// checks a scene file's joints get when it loads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/box2d/box2d_world.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "tests/support/physics_scene.hpp"

namespace {

float distance(Vec2 a, Vec2 b) {
  return (a - b).length();
}

// Two unit boxes two units apart, joined by a J on `own` to `other` at the point midway.
template <class J>
struct JointPair : PhysicsScene {
  // The connected body exists before the joint points at it, and nothing here sets
  // connectedAnchor: it is filled in once frames run. Tests change the joint's settings before
  // their first frame, so that it is made with them.
  explicit JointPair(RigidbodyType2D otherType = RigidbodyType2D::Dynamic) {
    other = &object("other", {0.0f, 0.0f});
    otherBody = &addBody(*other, otherType);
    addBox(*other, {1.0f, 1.0f});
    own = &object("own", {2.0f, 0.0f});
    ownBody = &addBody(*own, RigidbodyType2D::Dynamic);
    addBox(*own, {1.0f, 1.0f});
    joint = &own->addComponent<J>();
    // The anchor is in the own object's local space: with the object at x = 2, local -1 is world x
    // = 1, halfway between the two centres.
    joint->anchor = {-1.0f, 0.0f};
    joint->connectedBody = otherBody;
  }
  // Both helpers turn a local anchor into world space through its object's current transform, so
  // the distance between the results is how far the joint has been pulled apart.
  Vec2 ownAnchor() const { return own->transform().transformPoint(Vec3(joint->anchor)).xy(); }
  Vec2 otherAnchor() const {
    return other->transform().transformPoint(Vec3(joint->connectedAnchor)).xy();
  }
  // Counts the joints the Box2D world really holds, apart from what the component says of itself.
  // Casting to a reference throws std::bad_cast if another kind of world is installed.
  int boxJoints() const { return dynamic_cast<const Box2DWorld&>(*world).boxJointCount(); }

  GameObject* other = nullptr;
  GameObject* own = nullptr;
  Rigidbody2D* otherBody = nullptr;
  Rigidbody2D* ownBody = nullptr;
  J* joint = nullptr;
};

TEST(HingeJoint, KeepsTheAnchorsTogetherWhileTheBodySwingsAboutThem) {
  JointPair<HingeJoint2D> pair(RigidbodyType2D::Static);
  // The joint is made in the first frame, so its connected state and derived anchor can only be
  // checked after it.
  pair.frames(1);
  ASSERT_TRUE(pair.joint->isConnected());
  EXPECT_NEAR(pair.joint->connectedAnchor.x, 1.0f, 1e-5f) << "taken from the own anchor";
  // The push is straight up at a centre 1 unit from the hinge, which turns it into a swing. For a
  // unit square that is about 1 / (1 + 1/6) = 0.86 rad/s, or some 49 degrees in the second that
  // follows, well past the 30 asked for below.
  pair.ownBody->setVelocity({0.0f, 1.0f});
  pair.frames(50);
  EXPECT_LT(distance(pair.ownAnchor(), pair.otherAnchor()), 0.05f);
  const float turn = pair.own->transform().rotation();
  EXPECT_GT(turn, 30.0f) << "the body swings counter-clockwise about the hinge";
  // The other body is static and unrotated, so the angle between the two bodies is simply the own
  // body's rotation.
  EXPECT_NEAR(pair.joint->jointAngle(), turn, 0.5f);
  // The speed is in degrees per second; the same swing given in radians would be below 1 and fail
  // here.
  EXPECT_GT(pair.joint->jointSpeed(), 10.0f);
}

TEST(HingeJoint, LimitsBoundTheAngleAndTheMotorDrivesIt) {
  // Each case states the range the angle must stay in and a value it must get to; without the
  // latter, a joint that never moved would pass.
  struct Case {
    const char* what;
    std::function<void(HingeJoint2D&)> setup;
    float spin;             // degrees per second given to the own body
    float lowest, highest;  // of the angle, over the whole run
    float reach;            // the angle gets at least this far (above when positive)
  };
  const std::vector<Case> cases = {
      {"limits, spun forwards",
       [](HingeJoint2D& j) {
         j.useLimits = true;
         j.lowerAngle = -20.0f;
         j.upperAngle = 30.0f;
       },
       360.0f, 0.0f, 31.0f, 29.0f},
      {"limits, spun backwards",
       [](HingeJoint2D& j) {
         j.useLimits = true;
         j.lowerAngle = -20.0f;
         j.upperAngle = 30.0f;
       },
       -360.0f, -21.0f, 0.0f, -19.0f},
      {"motor at 90 degrees per second for a second",
       [](HingeJoint2D& j) {
         // 90 degrees per second over 50 steps of 0.02 s gives 90 degrees. One step more or less
         // is 1.8 degrees, which still fits the range of 88 to 92.
         j.useMotor = true;
         j.motorSpeed = 90.0f;
       },
       0.0f, 0.0f, 92.0f, 88.0f},
  };
  for (const Case& c : cases) {
    JointPair<HingeJoint2D> pair(RigidbodyType2D::Static);
    c.setup(*pair.joint);
    pair.frames(1);
    // Only the spin is set, not the velocity of the centre, so the hinge shares it out: for a unit
    // square 1 unit from the pivot, 360 becomes about 360 / 7 = 51 degrees per second. That is
    // enough to reach either limit within the run.
    pair.ownBody->setAngularVelocity(c.spin);
    // Both extremes start at the joint's resting angle of 0, so a run that only turns forwards
    // ends with a lowest of exactly 0, the bound its case gives.
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 50; ++i) {
      // One frame at a time, so that an overshoot or a bounce off a limit in the middle of the run
      // is seen, not just the final angle.
      pair.frames(1);
      lowest = std::min(lowest, pair.joint->jointAngle());
      highest = std::max(highest, pair.joint->jointAngle());
    }
    EXPECT_GE(lowest, c.lowest) << c.what;
    EXPECT_LE(highest, c.highest) << c.what;
    // The sign of reach picks the extreme to test: 29 asks that the highest angle got to 29, -19
    // that the lowest got down to -19.
    if (c.reach > 0.0f)
      EXPECT_GE(highest, c.reach) << c.what;
    else
      EXPECT_LE(lowest, c.reach) << c.what;
    EXPECT_LT(distance(pair.ownAnchor(), pair.otherAnchor()), 0.05f) << c.what;
  }
}

TEST(FixedJoint, HoldsTheBodiesTogetherAsOne) {
  // Both bodies are dynamic here, so the pair is free to move and turn as a whole.
  JointPair<FixedJoint2D> pair;
  pair.frames(1);
  for (int i = 0; i < 60; ++i) {
    // An added force acts for one step only, so it is given again before each of the 60 steps. It
    // pushes at the own body's centre, 1 unit from the middle of the pair, which makes the pair
    // turn as well as rise.
    pair.ownBody->addForce({0.0f, 20.0f});
    pair.frames(1);
  }
  EXPECT_GT(pair.other->transform().position().y, 0.5f) << "the pushed body drags the other";
  // The centres started 2 units apart. A rigid pair keeps that distance however far it has moved
  // or turned, and the check of equal rotations below rules out a hinge-like bend.
  EXPECT_NEAR(
      distance(pair.own->transform().position().xy(), pair.other->transform().position().xy()),
      2.0f, 0.02f);
  EXPECT_NEAR(pair.own->transform().rotation(), pair.other->transform().rotation(), 1.0f);
  EXPECT_GT(std::fabs(pair.own->transform().rotation()), 5.0f) << "an off-centre push turns both";
}

TEST(JointLifetime, BreakingEitherSideRemovesTheJointFirstAndRestoringRemakesIt) {
  // The lambdas take the whole pair, so a case can act on either object, either body or the joint
  // itself.
  struct Case {
    const char* what;
    std::function<void(JointPair<HingeJoint2D>&)> breakIt;
    std::function<void(JointPair<HingeJoint2D>&)> restore;  // empty: gone for good
  };
  const std::vector<Case> cases = {
      {"joint disabled", [](auto& p) { p.joint->setEnabled(false); },
       [](auto& p) { p.joint->setEnabled(true); }},
      {"own object deactivated", [](auto& p) { p.own->setActive(false); },
       [](auto& p) { p.own->setActive(true); }},
      {"connected object deactivated", [](auto& p) { p.other->setActive(false); },
       [](auto& p) { p.other->setActive(true); }},
      {"connected body disabled", [](auto& p) { p.otherBody->setEnabled(false); },
       [](auto& p) { p.otherBody->setEnabled(true); }},
      {"own object destroyed", [](auto& p) { p.engine->destroy(*p.own); }, nullptr},
      {"connected object destroyed", [](auto& p) { p.engine->destroy(*p.other); }, nullptr},
  };
  for (const Case& c : cases) {
    // A new pair for each case, as some of the cases destroy one of its objects.
    JointPair<HingeJoint2D> pair;
    pair.frames(1);
    ASSERT_EQ(pair.boxJoints(), 1) << c.what;
    c.breakIt(pair);
    // The break is seen by the world in the next frame. Box2D destroys the joints of a body along
    // with the body, so a joint still referred to after its body has gone would be a dangling one.
    pair.frames(1);
    EXPECT_EQ(pair.boxJoints(), 0) << c.what;
    pair.frames(20);  // what is left simulates on
    // An empty function marks the cases that destroy an object. They end here, since after the own
    // object is destroyed pair.joint must not be read any more.
    if (!c.restore) continue;
    EXPECT_FALSE(pair.joint->isConnected()) << c.what;
    c.restore(pair);
    // One frame is enough to make the joint again, and the count of 1 shows that no second joint
    // was left beside it.
    pair.frames(1);
    EXPECT_EQ(pair.boxJoints(), 1) << c.what;
    EXPECT_TRUE(pair.joint->isConnected()) << c.what;
  }
}

TEST(JointLifetime, AJointWithoutAConnectedBodySaysSoOnceAndWaits) {
  PhysicsScene scene;
  GameObject& lone = scene.object("lone", {});
  scene.addBody(lone, RigidbodyType2D::Dynamic);
  // The capture starts before the joint is added, so a report made at any point from then on is
  // counted.
  LogCapture log;
  lone.addComponent<FixedJoint2D>();
  // Three frames, so that a message repeated in each frame would show up as more than one error.
  scene.frames(3);
  // An assertion, not an expectation, because the next line reads the first entry.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("/lone: FixedJoint2D: no connected body"), std::string::npos);
  EXPECT_EQ(dynamic_cast<const Box2DWorld&>(*scene.world).boxJointCount(), 0);
}

// A car body with a wheel below it that has a body of its own.
struct CarWithWheel : PhysicsScene {
  CarWithWheel() {
    car = &object("car", {5.0f, 5.0f});
    car->transform().setRotation(90.0f);
    carBody = &addBody(*car, RigidbodyType2D::Dynamic);
    carBody->mass = 10.0f;
    addBox(*car, {3.0f, 1.5f});
    wheel = &object("wheel", {}, car);
    // The car's quarter turn takes local (1, 1.5) to (-1.5, 1), and adding the car's (5, 5) gives
    // (3.5, 6). The turned car covers x from 4.25 to 5.75, so no contact between the boxes
    // disturbs the tests.
    wheel->transform().setLocalPosition({1.0f, 1.5f, 0.0f});  // world (3.5, 6), clear of the car
    wheelBody = &addBody(*wheel, RigidbodyType2D::Dynamic);
    addBox(*wheel, {0.6f, 0.3f});
  }
  GameObject* car = nullptr;
  GameObject* wheel = nullptr;
  Rigidbody2D* carBody = nullptr;
  Rigidbody2D* wheelBody = nullptr;
};

TEST(ChildBodies, AChildWithItsOwnRigidbodyMovesAsABodyOfItsOwn) {
  CarWithWheel scene;
  scene.frames(1);
  // One Box2D body for each Rigidbody2D: the wheel's box belongs to the wheel's own body although
  // the wheel is a child of the car.
  EXPECT_EQ(dynamic_cast<const Box2DWorld&>(*scene.world).boxBodyCount(), 2);
  EXPECT_NEAR(scene.wheel->transform().position().x, 3.5f, 1e-4f);
  EXPECT_NEAR(scene.wheel->transform().position().y, 6.0f, 1e-4f);
  // The velocity is in world space, not in that of the turned parent: -2 for half a second takes x
  // from 3.5 to 2.5.
  scene.wheelBody->setVelocity({-2.0f, 0.0f});
  scene.frames(25);  // half a second
  EXPECT_NEAR(scene.wheel->transform().position().x, 2.5f, 0.01f);
  EXPECT_NEAR(scene.car->transform().position().x, 5.0f, 1e-4f) << "the car body stays";
  EXPECT_NEAR(scene.carBody->velocity().length(), 0.0f, 1e-4f);
}

TEST(ChildBodies, AHingedWheelTurnedByItsLocalRotationFollowsTheTurningCar) {
  CarWithWheel scene;
  auto& hinge = scene.wheel->addComponent<HingeJoint2D>();
  hinge.connectedBody = scene.carBody;
  // The hinge is made in this frame, and the wheel's place on the car is measured only afterwards,
  // as the reference for the end of the run.
  scene.frames(1);
  const Vec2 anchorOnCar =
      scene.car->transform().inverseTransformPoint(scene.wheel->transform().position()).xy();
  scene.carBody->setAngularVelocity(45.0f);
  scene.carBody->setVelocity({1.0f, 0.0f});
  for (int i = 0; i < 50; ++i) {
    // The rotation is written again before each step, as a steering script would do. It must set
    // only the wheel's angle to the car and leave the hinge to carry the wheel along.
    scene.wheel->transform().setLocalRotation(25.0f);
    scene.frames(1);
  }
  // The car starts at 90 degrees, so that is taken off to get what it turned during the run.
  const float carTurn = scene.car->transform().rotation() - 90.0f;
  EXPECT_GT(std::fabs(carTurn), 5.0f);
  EXPECT_NEAR(scene.wheel->transform().localRotation(), 25.0f, 1.0f);
  // Wheel and car pointed the same way when the hinge was made, so the joint angle and the wheel's
  // local rotation are the same number.
  EXPECT_NEAR(hinge.jointAngle(), 25.0f, 1.0f);
  const Vec2 nowOnCar =
      scene.car->transform().inverseTransformPoint(scene.wheel->transform().position()).xy();
  EXPECT_LT(distance(anchorOnCar, nowOnCar), 0.05f) << "the wheel stays on its hinge";
}

// A trailer towed by a car that places itself each frame (a kinematic body moved by its
// transform, as the player's car is): the trailer is pulled by its hinge, not carried along.
TEST(ChildBodies, ATrailerOnAPlacedCarIsTowedByItsHingeNotCarried) {
  PhysicsScene scene;
  GameObject& car = scene.object("car", {0.0f, 0.0f});
  scene.addBody(car, RigidbodyType2D::Kinematic);
  scene.addBox(car, {4.0f, 2.0f});
  auto& mover = car.addComponent<DirectMover>();
  mover.speed = {0.0f, 2.0f};  // sideways: a carried trailer would stay square behind
  GameObject& trailer = scene.object("trailer", {}, &car);
  // With the car at the origin the trailer's box spans x from -5.25 to -2.75, clear of the car's
  // rear edge at -2, so only the hinge can pull it.
  trailer.transform().setLocalPosition({-4.0f, 0.0f, 0.0f});
  scene.addBody(trailer, RigidbodyType2D::Dynamic);
  scene.addBox(trailer, {2.5f, 1.8f});
  auto& hitch = trailer.addComponent<HingeJoint2D>();
  // The trailer's centre is at x = -4, so local 2 is world x = -2.
  hitch.anchor = {2.0f, 0.0f};  // at the car's rear
  hitch.connectedBody = car.getComponent<Rigidbody2D>();
  scene.frames(50);  // one second
  EXPECT_NEAR(car.transform().position().y, 2.0f, 0.05f);
  const Vec2 onTrailer = trailer.transform().transformPoint(Vec3(hitch.anchor)).xy();
  // The hitch point is written out here, not read from connectedAnchor, so the check does not
  // depend on the anchor the joint worked out.
  const Vec2 onCar = car.transform().transformPoint(Vec3(-2.0f, 0.0f, 0.0f)).xy();
  EXPECT_LT(distance(onTrailer, onCar), 0.05f) << "the hinge holds";
  // The front of the trailer is pulled upwards while its centre trails to the left, which is a
  // counter-clockwise, so positive, turn.
  EXPECT_GT(trailer.transform().rotation(), 10.0f) << "the trailer swings towards the pull";
  EXPECT_LT(trailer.transform().position().y, 1.9f) << "its far end lags behind the car";

  // A write to the trailer's own transform still places it.
  trailer.transform().setLocalPosition({-4.0f, 0.0f, 0.0f});
  trailer.transform().setLocalRotation(0.0f);
  // The car has to stand still for the comparison: at speed 2 it would move 2 * 0.02 = 0.04 in the
  // frame, nearly the whole tolerance.
  mover.speed = {};
  scene.frames(1);
  EXPECT_NEAR(trailer.transform().position().y, car.transform().position().y, 0.05f);
}

// A car body and a wheel with a joint declared in scene data; `joint` is the wheel's component.
std::string jointScene(const std::string& joint, bool wheelHasBody = true) {
  // The order fixes the paths in the expected messages: the wheel is object 2, and its joint is
  // component 1 after the Rigidbody2D, or component 0 when the wheel has no body. The joint text
  // goes in as it is and must be a complete JSON object.
  return R"({"objects": [
    {"name": "car", "components": [{"kind": "Rigidbody2D"}, {"kind": "BoxCollider2D"}]},
    {"name": "plain"},
    {"name": "wheel", "transform": {"position": [1, 0]}, "components": [)" +
         std::string(wheelHasBody ? R"({"kind": "Rigidbody2D"}, )" : "") + joint + "]}]}";
}

TEST(JointSceneData, JointsNamingNoBodyAMissingOneOrThemselvesAreRefusedWithTheirPlace) {
  struct Case {
    std::string joint;
    bool wheelHasBody;
    std::string expected;
  };
  const std::string field = "scene.json: /objects/2/components/1/connectedBody: ";
  // Each joint is wrong in one way only, so that one check has to refuse it. The one naming
  // "/wheel" does name an object with a body, and the one with limits has a valid connected body
  // but a lower angle of 10 above an upper of -10.
  const std::vector<Case> cases = {
      {R"({"kind": "HingeJoint2D"})", true,
       field + "expected the path of another object with a Rigidbody2D, got nothing"},
      {R"({"kind": "FixedJoint2D", "connectedBody": null})", true,
       field + "expected the path of another object with a Rigidbody2D, got null"},
      {R"({"kind": "HingeJoint2D", "connectedBody": "/nowhere"})", true,
       field + "expected the path of an object in this file, not \"/nowhere\""},
      {R"({"kind": "HingeJoint2D", "connectedBody": "/plain"})", true,
       field + "expected an object with a Rigidbody2D component at \"/plain\""},
      {R"({"kind": "FixedJoint2D", "connectedBody": "/wheel"})", true,
       field + "expected another object than the joint's own, got \"/wheel\""},
      {R"({"kind": "HingeJoint2D", "connectedBody": "/car"})", false,
       "scene.json: /objects/2/components/0: a joint needs a Rigidbody2D on its own object"},
      {R"({"kind": "HingeJoint2D", "connectedBody": "/car", "useLimits": true,
           "lowerAngle": 10, "upperAngle": -10})",
       true,
       "scene.json: /objects/2/components/1: \"lowerAngle\" must not be above \"upperAngle\""},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    LogCapture log;
    EXPECT_FALSE(
        scene.engine->scenes().loadSceneFromText("scene.json", jointScene(c.joint, c.wheelHasBody)))
        << c.joint;
    // The failure text shows the first error logged, or nothing when there was none, as indexing
    // an empty list would be undefined.
    EXPECT_TRUE(log.contains(c.expected))
        << c.joint << "\n got: " << (log.errors().empty() ? "" : log.errors()[0]);
  }
}

TEST(JointSceneData, ADeclaredHingeConnectsAndTracesItsState) {
  PhysicsScene scene;
  ASSERT_TRUE(scene.engine->scenes().loadSceneFromText(
      "scene.json", jointScene(R"({"kind": "HingeJoint2D", "connectedBody": "/car",
        "anchor": [-0.5, 0], "useMotor": true, "motorSpeed": 45, "maxMotorTorque": 50})")));
  scene.frames(1);
  const auto* hinge = scene.engine->find("wheel")->getComponent<HingeJoint2D>();
  ASSERT_NE(hinge, nullptr);
  // Reads the state the way a trace does: the registry finds the kind for the component's type,
  // the kind finds the field by name, and the field gives its value as JSON.
  EXPECT_TRUE(scene.engine->scenes()
                  .registry()
                  .kindOf(*hinge)
                  ->field("connected")
                  ->read(*hinge)
                  .get<bool>());
  // The wheel stands at x = 1, so its anchor of -0.5 is world 0.5, which is also 0.5 on the car at
  // the origin.
  EXPECT_NEAR(hinge->connectedAnchor.x, 0.5f, 1e-5f);
  // The body pointer reads back as the path of its object, in the form the scene data used.
  EXPECT_EQ(scene.engine->scenes().registry().kindOf(*hinge)->field("connectedBody")->read(*hinge),
            "/car");
}

}  // namespace
