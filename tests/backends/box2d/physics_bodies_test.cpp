// Rigid bodies on the Box2D world: velocity, drag, force, gravity, body types, the transform kept
// in step both ways, time scale 0, and the scene-data kinds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "backends/box2d/box2d_physics.hpp"
#include "backends/box2d/box2d_world.hpp"
#include "platform/util/log.hpp"
#include "tests/support/physics_scene.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A single round body at the origin, with nothing else in the scene unless a test adds it, so its
// motion comes only from what the test sets.
struct OneBody : PhysicsScene {
  explicit OneBody(RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    ball = &object("ball", {0.0f, 0.0f});
    rb = &addBody(*ball, type);
    // Without angular drag a given spin stays constant, which the test of angular velocity needs
    // for its exact 90 degrees.
    rb->angularDrag = 0.0f;
    ball->addComponent<CircleCollider2D>().radius = 0.5f;
  }
  GameObject* ball = nullptr;
  Rigidbody2D* rb = nullptr;
};

TEST(BodyMotion, DragActsAsLinearDampingOverTwoSeconds) {
  for (float drag : {0.0f, 0.5f, 3.0f}) {
    SCOPED_TRACE(drag);
    OneBody scene;
    scene.rb->drag = drag;
    scene.rb->setVelocity({10.0f, 0.0f});
    scene.frames(100);  // 100 steps of 0.02 s
    // Each step scales the velocity by 1 / (1 + step * drag).
    const float expected = 10.0f * std::pow(1.0f / (1.0f + 0.02f * drag), 100.0f);
    // The tolerance is relative, because at a drag of 3 only about 0.03 of the initial 10 is left.
    EXPECT_NEAR(scene.rb->velocity().x, expected, expected * 1e-4f);
    EXPECT_EQ(scene.rb->velocity().y, 0.0f);
    // The distance is the sum of the per-step velocities times the step.
    float distance = 0.0f, v = 10.0f;
    // Each step damps the velocity first and then moves by the damped value. With a drag of 0.5
    // the first step covers 10 / 1.01 * 0.02 = 0.198, not 0.2.
    for (int i = 0; i < 100; ++i)
      distance += (v /= 1.0f + 0.02f * drag) * 0.02f;
    EXPECT_NEAR(scene.ball->transform().position().x, distance, 1e-3f);
  }
}

TEST(BodyMotion, DragWrittenWhileMovingTakesEffectAtTheNextStep) {
  OneBody scene;
  scene.rb->setVelocity({10.0f, 0.0f});
  scene.frames(10);
  EXPECT_FLOAT_EQ(scene.rb->velocity().x, 10.0f);
  // The divisor becomes 1 + 0.02 * 50 = 2, so a single step halves the speed. The drag is a plain
  // field, written with no call to tell the world, and must still be picked up.
  scene.rb->drag = 50.0f;  // as a brake raising the drag would
  scene.frames(1);
  EXPECT_NEAR(scene.rb->velocity().x, 10.0f / 2.0f, 1e-4f);
}

TEST(BodyMotion, AddedForceActsForOneStepAsForceOverMass) {
  OneBody scene;
  scene.rb->mass = 2.0f;
  // Forces added before the same step are summed, here one along each axis, so that neither can
  // replace the other unnoticed.
  scene.rb->addForce({10.0f, 0.0f});
  scene.rb->addForce({0.0f, -4.0f});
  scene.frames(1);
  // 10 / 2 * 0.02 = 0.1 along x, and -4 / 2 * 0.02 = -0.04 along y.
  EXPECT_NEAR(scene.rb->velocity().x, 10.0f / 2.0f * 0.02f, 1e-6f);
  EXPECT_NEAR(scene.rb->velocity().y, -4.0f / 2.0f * 0.02f, 1e-6f);
  // Five more steps with no new force: one that was not cleared would bring x to 0.6.
  scene.frames(5);
  EXPECT_NEAR(scene.rb->velocity().x, 0.1f, 1e-6f);
}

TEST(BodyMotion, GravityIsZeroUntilSetAndScalesPerBody) {
  OneBody scene;
  scene.frames(50);
  // An exact comparison: with no gravity and no force the body must not drift at all in a second.
  EXPECT_EQ(scene.ball->transform().position(), Vec3(0.0f, 0.0f, 0.0f));
  scene.world->setGravity({0.0f, -10.0f});
  scene.rb->gravityScale = 0.5f;
  scene.frames(50);
  // -10 scaled by 0.5 is -5, acting for 50 steps of 0.02 s, so one second.
  EXPECT_NEAR(scene.rb->velocity().y, -5.0f, 1e-3f);
}

TEST(BodyMotion, AngularVelocityTurnsTheTransformInDegrees) {
  OneBody scene;
  scene.rb->setAngularVelocity(90.0f);
  // One second at 90 degrees per second. Box2D itself works in radians, so a conversion missing on
  // the way in or out would show in one of the two checks.
  scene.frames(50);
  EXPECT_NEAR(scene.ball->transform().rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(scene.rb->angularVelocity(), 90.0f, 1e-3f);
}

TEST(BodyMotion, NoStepsWhileTheTimeScaleIsZero) {
  OneBody scene;
  scene.rb->setVelocity({5.0f, 0.0f});
  scene.frames(1);
  const Vec3 before = scene.ball->transform().position();
  // Taken after a frame that did step, so the count is compared with a world already running.
  const long steps = scene.world->stepCount();
  scene.engine->clock().setTimeScale(0.0f);
  // Large enough to show at once if it acted, yet it is added while time stands still and has to
  // wait for a step.
  scene.rb->addForce({1000.0f, 0.0f});
  scene.frames(60);
  EXPECT_EQ(scene.world->stepCount(), steps);
  EXPECT_EQ(scene.ball->transform().position(), before);
  EXPECT_EQ(scene.rb->velocity(), Vec2(5.0f, 0.0f));
  scene.engine->clock().setTimeScale(1.0f);
  scene.frames(1);
  // Exactly one step: the 60 paused frames must not have saved up time that is caught up on now.
  EXPECT_EQ(scene.world->stepCount(), steps + 1);
  EXPECT_GT(scene.rb->velocity().x, 5.0f);  // the held force acts in the first step
}

TEST(BodyMotion, StepsFollowTheFixedStepOfTheFrameClock) {
  OneBody scene;
  // A frame of 1/60 s is shorter than the 0.02 s step, so some frames make no step and the rest of
  // the time is carried over: 1 / 0.02 = 50 steps in all.
  scene.frames(60, 1.0f / 60.0f);  // one second at 60 frames per second
  EXPECT_EQ(scene.world->stepCount(), 50);
  scene.engine->clock().setTimeScale(0.5f);
  scene.frames(60, 1.0f / 60.0f);
  // At half speed the same second of frames counts as 0.5 s and adds 25 steps to the 50.
  EXPECT_EQ(scene.world->stepCount(), 75);
}

// -- transform sync ------------------------------------------------------------------------------

TEST(TransformSync, TransformWrittenByAComponentMovesTheBody) {
  for (RigidbodyType2D type :
       {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
    SCOPED_TRACE(enumName(type));
    OneBody scene(type);
    GameObject& probe = scene.object("probe", {5.0f, 3.0f});
    // The probe is dynamic because Box2D makes no contacts between two bodies that are not, and
    // the ball is kinematic or static in two of the three rounds. There is no gravity, so the
    // probe stays where it is.
    scene.addBody(probe, RigidbodyType2D::Dynamic);
    scene.addBox(probe, {0.5f, 0.5f}, true);
    scene.record(probe);
    scene.frames(2);
    // The z of 1 has no counterpart in a 2D body, so the position check below also shows that it
    // survives the sync.
    scene.ball->transform().setPosition({5.0f, 3.0f, 1.0f});
    scene.ball->transform().setRotation(30.0f);
    scene.frames(2);
    // One enter and no exit: the body went to the new place and stayed there.
    EXPECT_THAT(scene.log, ElementsAre("probe: enter ball"));
    // The body took the pose as written; nothing rounds it on the way back.
    EXPECT_EQ(scene.ball->transform().position(), Vec3(5.0f, 3.0f, 1.0f));
    EXPECT_EQ(scene.ball->transform().rotation(), 30.0f);
  }
}

TEST(TransformSync, SimulationWritesTheTransformUnderItsParent) {
  PhysicsScene scene;
  GameObject& parent = scene.object("parent", {10.0f, 0.0f});
  parent.transform().setRotation(90.0f);
  GameObject& ball = scene.object("ball", {0.0f, 0.0f}, &parent);
  ball.transform().setLocalPosition({1.0f, 0.0f, 0.0f});  // world (10, 1)
  auto& rb = scene.addBody(ball, RigidbodyType2D::Dynamic);
  ball.addComponent<CircleCollider2D>();
  // The velocity is in world space, so the parent's quarter turn does not redirect it: x goes from
  // 10 to 12 in a second and y stays at 1.
  rb.setVelocity({2.0f, 0.0f});
  scene.frames(50);
  EXPECT_NEAR(ball.transform().position().x, 12.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 1e-4f);
  // The ball ends at (2, 1) from the parent. Undoing the parent's 90 degrees turns that into local
  // (1, -2), so the motion along world x shows up as local -y.
  EXPECT_NEAR(ball.transform().localPosition().y, -2.0f, 1e-4f);
}

TEST(TransformSync, KinematicBodyMovesByItsVelocityAndKeepsIt) {
  OneBody scene(RigidbodyType2D::Kinematic);
  scene.rb->setVelocity({1.0f, 2.0f});
  scene.frames(50);
  EXPECT_NEAR(scene.ball->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(scene.ball->transform().position().y, 2.0f, 1e-4f);
  // Placing it directly does not change the velocity it was given.
  scene.ball->transform().setPosition({-3.0f, 0.0f, 0.0f});
  // In the frame after a direct write the body is at the written place exactly, with no step of
  // velocity added; the next frame moves it again by 1 * 0.02, to -2.98.
  scene.frames(1);
  EXPECT_EQ(scene.rb->velocity(), Vec2(1.0f, 2.0f));
  EXPECT_EQ(scene.ball->transform().position(), Vec3(-3.0f, 0.0f, 0.0f));
  scene.frames(1);
  EXPECT_NEAR(scene.ball->transform().position().x, -2.98f, 1e-4f);
}

TEST(TransformSync, ScaledAndMovedStaticCollidersAreRebuilt) {
  PhysicsScene scene;
  GameObject& ball = scene.object("ball", {0.0f, 0.0f});
  scene.addBody(ball, RigidbodyType2D::Dynamic);
  ball.addComponent<CircleCollider2D>().radius = 0.25f;
  scene.record(ball);
  GameObject& zone = scene.object("zone", {2.0f, 0.0f});
  // The zone has no Rigidbody2D, so its trigger is a static collider that the world has to rebuild
  // when the transform changes.
  scene.addBox(zone, {1.0f, 1.0f}, true);
  scene.frames(2);
  // The baseline: the zone spans x from 1.5 to 2.5 and the ball reaches only to 0.25.
  EXPECT_THAT(scene.log, IsEmpty());
  zone.transform().setLocalScale({4.0f, 1.0f, 1.0f});  // now reaches from 0 to 4
  scene.frames(2);
  EXPECT_THAT(scene.log, ElementsAre("ball: enter zone"));
  // Now the zone spans x from 8 to 12, so the ball must get an exit although it never moved
  // itself.
  zone.transform().setPosition({10.0f, 0.0f, 0.0f});
  scene.frames(2);
  EXPECT_THAT(scene.log, ElementsAre("ball: enter zone", "ball: exit zone"));
}

TEST(TransformSync, DisabledBodyLeavesItsCollidersStatic) {
  PhysicsScene scene;
  GameObject& cart = scene.object("cart", {0.0f, 0.0f});
  auto& rb = scene.addBody(cart, RigidbodyType2D::Dynamic);
  scene.addBox(cart, {1.0f, 1.0f});
  rb.setVelocity({1.0f, 0.0f});
  scene.frames(10);
  // Only the body is disabled. The object and its box stay active, so the box has to go on as a
  // static collider where the cart stopped.
  rb.setEnabled(false);
  const Vec3 parkedAt = cart.transform().position();
  scene.frames(10);
  EXPECT_EQ(cart.transform().position(), parkedAt);
  // Its collider still blocks a ball rolling into it.
  GameObject& ball = scene.object("ball", {parkedAt.x - 3.0f, 0.0f});
  auto& ballBody = scene.addBody(ball, RigidbodyType2D::Dynamic);
  ball.addComponent<CircleCollider2D>().radius = 0.5f;
  ballBody.setVelocity({5.0f, 0.0f});
  scene.record(ball);
  // The surfaces are 3 - 0.5 - 0.5 = 2 units apart, which takes 0.4 s at speed 5, so the second
  // simulated here covers the hit and what follows it.
  scene.frames(50);
  EXPECT_THAT(scene.log, ElementsAre("ball: hit cart"));
  // Touching means the centres are 1 unit apart, half the box and the ball's radius; 0.9 leaves
  // room for a slight overlap.
  EXPECT_LT(ball.transform().position().x, parkedAt.x - 0.9f);
}

TEST(TransformSync, BodyTypeChangedAtRunTimeTakesEffect) {
  OneBody scene;
  scene.rb->setVelocity({5.0f, 0.0f});
  scene.frames(10);
  scene.rb->bodyType = RigidbodyType2D::Static;
  scene.frames(1);
  // Read after the frame in which the new type is taken over, so that any movement before the
  // change does not count.
  const Vec3 at = scene.ball->transform().position();
  scene.frames(10);
  EXPECT_EQ(scene.ball->transform().position(), at);
}

TEST(TransformSync, OutOfRangeValuesAreRefusedWithoutHarm) {
  LogCapture capture;
  OneBody scene;
  // Two of these go through setters and two are plain fields, so the fields can only be checked
  // when the world reads them. None may move the ball from the origin.
  scene.rb->setVelocity({std::nanf(""), 1.0f});
  scene.rb->addForce({INFINITY, 0.0f});
  scene.rb->mass = -1.0f;
  scene.rb->drag = -5.0f;
  scene.frames(2);
  EXPECT_EQ(scene.ball->transform().position(), Vec3(0.0f, 0.0f, 0.0f));
  // No position is compared after this write, since NaN is not equal even to itself; the logged
  // message is what shows that the pose was refused.
  scene.ball->transform().setPosition({std::nanf(""), 0.0f, 0.0f});
  scene.frames(2);
  EXPECT_TRUE(capture.contains("/ball: Rigidbody2D: the position or rotation is out of range"));
}

// -- scene data ----------------------------------------------------------------------------------

TEST(PhysicsKinds, TracesReadVelocityAndDrag) {
  OneBody scene;
  scene.rb->drag = 0.25f;
  scene.rb->setVelocity({3.0f, -1.0f});
  const ComponentKind* kind = scene.registry.find("Rigidbody2D");
  ASSERT_NE(kind, nullptr);
  // 3, -1 and 0.25 are exact in binary, so the JSON values can be compared without a tolerance.
  EXPECT_EQ(kind->field("velocity")->read(*scene.rb), Json({3.0f, -1.0f}));
  EXPECT_EQ(kind->field("drag")->read(*scene.rb), Json(0.25f));
  EXPECT_EQ(kind->field("bodyType")->read(*scene.rb), Json("Dynamic"));
}

TEST(PhysicsKinds, CollidersAreCollider2DAndTheBaseCannotBeCreated) {
  PhysicsScene scene;
  const ComponentKind* base = scene.registry.find("Collider2D");
  ASSERT_NE(base, nullptr);
  // The base has no function to create one, so it can be used to look up colliders but not be
  // declared as a component.
  EXPECT_FALSE(base->create);
  for (const char* name : {"BoxCollider2D", "CircleCollider2D", "PolygonCollider2D"}) {
    SCOPED_TRACE(name);
    const ComponentKind* kind = scene.registry.find(name);
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->isA(typeid(Collider2D)));
    // The fields shared by all colliders must be found through each concrete kind, not just
    // through the base.
    for (const char* field : {"isTrigger", "offset", "friction", "bounciness", "density"})
      EXPECT_NE(kind->field(field), nullptr) << field;
  }
}

TEST(PhysicsKinds, ImpossibleValuesAreRejectedWithTheFieldNamed) {
  PhysicsScene scene;
  struct Case {
    const char* kind;
    Json component;
    const char* message;  // empty when valid
  };
  // The valid rows sit on the boundaries: a drag of 0 is allowed where a mass of 0 is not, and
  // three points are the fewest a polygon takes.
  const Case cases[] = {
      {"Rigidbody2D", {{"mass", 0}}, "\"mass\" must be greater than 0, not 0"},
      {"Rigidbody2D", {{"drag", -1}}, "\"drag\" must be at least 0, not -1"},
      {"Rigidbody2D", {{"mass", 2.5}, {"drag", 0}}, ""},
      {"BoxCollider2D", {{"size", {1, -2}}}, "\"size\" must not be negative, not [1,-2]"},
      {"BoxCollider2D", {{"friction", -0.5}}, "\"friction\" must be at least 0, not -0.5"},
      {"CircleCollider2D", {{"radius", -1}}, "\"radius\" must be at least 0, not -1"},
      {"PolygonCollider2D", {{"points", {{0, 0}, {1, 0}}}}, "\"points\" must list at least 3"},
      {"PolygonCollider2D", {{"points", {{0, 0}, {1, 0}, {0, 1}}}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.component.dump());
    // Gives back the message when something is wrong and nothing when the data is valid, so a
    // result with a value means a rejection.
    const auto result = scene.registry.find(c.kind)->validateWhole(c.component);
    // Looks at the first character: an empty message starts with the terminating zero and marks a
    // valid row.
    if (*c.message) {
      ASSERT_TRUE(result.has_value());
      EXPECT_THAT(*result, ::testing::HasSubstr(c.message));
    } else {
      EXPECT_FALSE(result.has_value());
    }
  }
}

}  // namespace

namespace {

TEST(TransformSync, ColliderMovedToAnotherRootBeforeItsOldRootGoesKeepsWorking) {
  PhysicsScene scene;
  GameObject& oldRoot = scene.object("oldRoot", {0.0f, 0.0f});
  GameObject& zone = scene.object("zone", {0.0f, 0.0f}, &oldRoot);
  scene.addBox(zone, {1.0f, 1.0f}, true);
  GameObject& newRoot = scene.object("newRoot", {5.0f, 0.0f});
  GameObject& ball = scene.object("ball", {5.0f, 0.0f});
  scene.addBody(ball, RigidbodyType2D::Dynamic);
  ball.addComponent<CircleCollider2D>().radius = 0.25f;
  scene.record(ball);
  scene.frames(2);
  zone.setParent(&newRoot);  // keeps its local position: now at (5, 0)
  // No frame runs between the move and this call, so the world has not yet seen the zone under its
  // new root when the old one goes. Whatever it keeps for the old root must not take the zone's
  // collider along.
  scene.engine->destroy(oldRoot);
  scene.frames(2);
  // The ball has been at (5, 0) from the start, so the only enter comes from the zone arriving
  // there, and its collider is still working.
  EXPECT_THAT(scene.log, ElementsAre("ball: enter zone"));
}

}  // namespace

namespace {

// What lets the world skip the static colliders of subtrees where nothing moved.
TEST(SubtreeTransformVersion, WritesAndReparentingBumpTheAncestorsOnly) {
  PhysicsScene scene;
  GameObject& a = scene.object("a", {});
  GameObject& child = scene.object("child", {}, &a);
  GameObject& b = scene.object("b", {});
  // A snapshot of the counters in the order a, child, b, which the indices below rely on.
  auto versions = [&] {
    return std::vector<unsigned>{a.subtreeTransformVersion(), child.subtreeTransformVersion(),
                                 b.subtreeTransformVersion()};
  };
  auto before = versions();
  // A write to the child counts for the child and for the parent above it, but not for the
  // unrelated root b.
  child.transform().setLocalRotation(10.0f);
  auto after = versions();
  EXPECT_GT(after[0], before[0]);
  EXPECT_GT(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  before = after;
  // Moving the child changes both subtrees: a has lost something and b has gained it, so each has
  // to be looked at again.
  child.setParent(&b);
  after = versions();
  EXPECT_GT(after[0], before[0]);
  EXPECT_GT(after[2], before[2]);
}

}  // namespace

namespace {

TEST(SharedStaticBodies, CollidersWithoutABodyShareAFewBox2DBodies) {
  PhysicsScene scene;
  auto& world = dynamic_cast<Box2DWorld&>(*scene.world);
  GameObject& walls = scene.object("walls", {});
  std::vector<GameObject*> made;
  // A grid of 30 columns and 20 rows, 1 unit apart with boxes of 0.5, all without a Rigidbody2D.
  for (int i = 0; i < 600; ++i) {
    made.push_back(
        &scene.object("wall", {static_cast<float>(i % 30), static_cast<float>(i / 30)}, &walls));
    scene.addBox(*made.back(), {0.5f, 0.5f});
  }
  GameObject& ball = scene.object("ball", {100.0f, 0.0f});
  scene.addBody(ball, RigidbodyType2D::Dynamic);
  ball.addComponent<CircleCollider2D>();
  scene.frames(1);
  // 600 / 256 is 2.3, so three shared bodies are needed, the last of them partly filled.
  EXPECT_EQ(world.boxBodyCount(), 3 + 1);  // 256 colliders per shared body, and the ball
  // Walls taken away and put back reuse the room they left.
  for (int i = 0; i < 300; ++i)
    made[static_cast<std::size_t>(i)]->setActive(false);
  // No frame runs between the two loops, so the walls are gone and back before the world steps
  // again.
  for (int i = 0; i < 300; ++i)
    made[static_cast<std::size_t>(i)]->setActive(true);
  scene.frames(1);
  EXPECT_EQ(world.boxBodyCount(), 3 + 1);
  // Taken away in a scattered order, from the middle of each shared body's list, and put back.
  for (int i = 0; i < 300; ++i)
    made[static_cast<std::size_t>(i * 7 % 600)]->setActive(false);
  // 7 and 600 have no common factor, so i * 7 % 600 names 300 different walls: 0, 7, 14 and on to
  // 595, then 2, 9 and so on. This time a frame runs while they are gone.
  scene.frames(1);
  for (int i = 0; i < 300; ++i)
    made[static_cast<std::size_t>(i * 7 % 600)]->setActive(true);
  scene.frames(1);
  // Three bodies have room for 768 colliders. If the 300 places given up were not used again, 600
  // + 300 = 900 would need a fourth.
  EXPECT_EQ(world.boxBodyCount(), 3 + 1);
}

}  // namespace

namespace {

// A collider keeps a pointer to the record of the world that took it in; a world installed in
// place of the first one must make records of its own, not use the other's.
TEST(SharedStaticBodies, AWorldInstalledLaterTakesInTheCollidersAfresh) {
  PhysicsScene scene;
  GameObject& wall = scene.object("wall", {0.0f, 0.0f});
  scene.addBox(wall, {1.0f, 1.0f});
  // The first world takes the wall in here, so the collider already has a record when the second
  // world is installed.
  scene.frames(1);
  PhysicsWorld2D& second = installBox2DPhysics(*scene.engine);
  // From here on the engine has to hand out the second world, or the checks below would look at
  // one that is not in use.
  ASSERT_EQ(scene.engine->services().get<PhysicsWorld2D>(), &second);
  scene.frames(1);
  // Counts the colliders the second world itself knows of, with a new list for each call so that
  // nothing adds up between calls.
  const auto outlineCount = [&] {
    std::vector<ColliderOutline> out;
    second.outlines(out);
    return out.size();
  };
  EXPECT_EQ(outlineCount(), 1u);
  // Switching the wall off and on shows that later changes reach the second world too, not just
  // the first taking in.
  wall.setActive(false);
  scene.frames(1);
  EXPECT_EQ(outlineCount(), 0u);
  wall.setActive(true);
  scene.frames(1);
  EXPECT_EQ(outlineCount(), 1u);
}

}  // namespace
