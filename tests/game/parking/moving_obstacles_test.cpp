// The lot's moving obstacles: the loop a traffic car drives (its rounded corners, its length,
// wrapping), the boom gate's cycle, and both on real Box2D physics against a car placed as the
// player's is: the traffic car runs into a car standing in its way, the gate's arm comes down on
// one standing under it, and a car that keeps clear of them meets nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/parking/cycle_gate_behaviour.hpp"
#include "game/parking/path_driver_behaviour.hpp"
#include "game/parking/rounded_loop.hpp"
#include "tests/support/physics_scene.hpp"

namespace {

constexpr float kPi = 3.14159265f;

float gap(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

float turnBetween(float a, float b) {
  return std::fabs(std::remainder(b - a, 360.0f));
}

TEST(RoundedLoop, LengthIsTheRunsShortenedByTheCutsPlusTheArcs) {
  struct Case {
    const char* name;
    std::vector<Vec2> corners;
    float radius;
    float length;
  };
  const std::vector<Case> cases = {
      {"square, sharp", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0.0f, 40.0f},
      {"square, radius 2", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2.0f, 4 * 6.0f + 2 * kPi * 2},
      // The short side (4 m) allows a cut of 2 m at most: the radius shrinks to 2 there.
      {"narrow, radius 5", {{0, 0}, {20, 0}, {20, 4}, {0, 4}}, 5.0f, 2 * 16.0f + 2 * kPi * 2},
      {"a point", {{3, 3}}, 2.0f, 0.0f},
      {"a point repeated", {{3, 3}, {3, 3}, {3, 3}}, 2.0f, 0.0f},
      {"nothing", {}, 2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(RoundedLoop(c.corners, c.radius).length(), c.length, 1e-3f);
  }
}

TEST(RoundedLoop, PosesRunOnWithoutJumpsAndFaceTheWayOfTravel) {
  const RoundedLoop loop({{0, 0}, {12, 0}, {12, 8}, {0, 8}}, 2.5f);
  const float step = 0.01f;
  LoopPose last = loop.pose(0.0f);
  EXPECT_NEAR(last.position.x, 2.5f, 1e-4f) << "it starts where the first corner's arc ends";
  EXPECT_NEAR(last.position.y, 0.0f, 1e-4f);
  EXPECT_NEAR(last.headingDegrees, 0.0f, 1e-3f);
  float turned = 0.0f;
  for (float d = step; d <= loop.length() + 0.5f; d += step) {
    const LoopPose p = loop.pose(d);
    ASSERT_LE(gap(p.position, last.position), step * 1.01f) << "at " << d;
    ASSERT_LE(turnBetween(last.headingDegrees, p.headingDegrees), 0.6f) << "at " << d;
    // Facing the way it moves.
    const float moved = std::atan2(p.position.y - last.position.y, p.position.x - last.position.x);
    ASSERT_LE(turnBetween(moved * 57.29578f, p.headingDegrees), 0.5f) << "at " << d;
    turned += std::remainder(p.headingDegrees - last.headingDegrees, 360.0f);
    last = p;
  }
  EXPECT_NEAR(turned, 360.0f, 1.0f) << "one turn to the left round a counter-clockwise loop";
  // Halfway along the second side, on the side's line.
  const float side = (12.0f - 5.0f) + 0.5f * kPi * 2.5f + 4.0f - 2.5f;
  EXPECT_NEAR(loop.pose(side).position.x, 12.0f, 1e-4f);
  EXPECT_NEAR(loop.pose(side).position.y, 4.0f, 1e-3f);
  EXPECT_NEAR(loop.pose(side).headingDegrees, 90.0f, 1e-3f);
}

TEST(RoundedLoop, DistancesWrapBothWays) {
  const RoundedLoop loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0f);
  for (float d : {0.3f, 7.0f, 15.5f}) {
    SCOPED_TRACE(d);
    EXPECT_LE(gap(loop.pose(d).position, loop.pose(d + loop.length()).position), 1e-3f);
    EXPECT_LE(gap(loop.pose(d).position, loop.pose(d - 3 * loop.length()).position), 1e-3f);
  }
}

TEST(CycleGate, OpeningFollowsTheCycle) {
  cycleGateBehaviour gate;
  gate.closedSeconds = 2.0f;
  gate.movingSeconds = 1.0f;
  gate.openSeconds = 3.0f;
  EXPECT_FLOAT_EQ(gate.cycleSeconds(), 7.0f);
  const std::vector<std::pair<float, float>> cases = {
      {0.0f, 0.0f},   {1.9f, 0.0f},   {2.5f, 0.5f}, {3.0f, 1.0f}, {5.9f, 1.0f},
      {6.25f, 0.75f}, {6.99f, 0.01f}, {7.0f, 0.0f}, {9.5f, 0.5f}, {-4.5f, 0.5f}};
  for (const auto& [seconds, opening] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_NEAR(gate.openingAt(seconds), opening, 1e-4f);
  }
  gate.movingSeconds = 0.0f;  // snaps up and down
  EXPECT_FLOAT_EQ(gate.openingAt(2.0f), 1.0f);
  EXPECT_FLOAT_EQ(gate.openingAt(5.0f), 0.0f);
}

struct MovingObstacles : ::testing::Test, PhysicsScene {
  static constexpr float kFrame = 1.0f / 64.0f;

  // A traffic car on a kinematic body, driving a 20 by 10 m loop from (0, 0), anticlockwise.
  pathDriverBehaviour& traffic(float speed, float startDistance) {
    GameObject& o = object("traffic", {0, 0});
    addBody(o, RigidbodyType2D::Kinematic);
    addBox(o, {4.2f, 1.9f});
    o.setActive(false);
    auto& driver = o.addComponent<pathDriverBehaviour>();
    driver.points = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    driver.speed = speed;
    driver.startDistance = startDistance;
    o.setActive(true);
    return driver;
  }
  // A boom gate pivoting at (0, 0), its 5 m arm along +x while down.
  cycleGateBehaviour& gate() {
    GameObject& pivot = object("gate", {0, 0});
    GameObject& arm = object("arm", {2.5f, 0}, &pivot);
    addBox(arm, {5.0f, 0.3f});
    pivot.setActive(false);
    auto& g = pivot.addComponent<cycleGateBehaviour>();
    g.closedSeconds = 1.0f;
    g.movingSeconds = 0.5f;
    g.openSeconds = 2.0f;
    g.openAngle = 90.0f;
    pivot.setActive(true);
    return g;
  }
  int hits() const {
    int n = 0;
    for (const auto& line : log)
      if (line.find("car: hit") == 0) ++n;
    return n;
  }
};

TEST_F(MovingObstacles, TrafficStandsAtItsStartAndRunsIntoACarInItsWay) {
  auto& driver = traffic(4.0f, 3.0f);
  EXPECT_NEAR(driver.transform().position().x, 5.5f, 1e-3f) << "placed on load, 3 m past the cut";
  GameObject& car = placedCar({14.0f, 0.0f}, {4.2f, 1.9f}, {0, 0});
  (void)car;
  frames(40, kFrame);  // 0.625 s at 4 m/s: 2.5 m on, its nose still 2.3 m short of the car
  EXPECT_EQ(hits(), 0);
  frames(40, kFrame);
  EXPECT_EQ(hits(), 1) << "the traffic car reaches the standing car";
}

TEST_F(MovingObstacles, TrafficStandsStillWhileDisabled) {
  auto& driver = traffic(4.0f, 0.0f);
  driver.setEnabled(false);
  const Vec3 at = driver.transform().position();
  frames(30, kFrame);
  EXPECT_EQ(driver.transform().position(), at);
}

TEST_F(MovingObstacles, TheGatesArmComesDownOnACarUnderItAndLetsOneThroughWhileUp) {
  auto& g = gate();
  GameObject& car = placedCar({2.5f, -6.0f}, {1.9f, 4.2f}, {0, 0});
  frames(32, kFrame);  // 0.5 s: down, the car short of it
  EXPECT_EQ(hits(), 0);
  // Through while the arm is up (1.5 s to 3.5 s into the cycle): 12 m at 8 m/s.
  frames(64 + 8, kFrame);
  EXPECT_NEAR(g.opening(), 1.0f, 1e-6f);
  car.getComponent<DirectMover>()->speed = {0, 8.0f};
  frames(96, kFrame);
  EXPECT_EQ(hits(), 0) << "the way is clear while it is up";
  car.getComponent<DirectMover>()->speed = {0, 0};
  // Back under the arm, standing: it hits the car as it comes down again.
  car.transform().setPosition({2.5f, 0.0f});
  frames(7 * 64 / 2, kFrame);
  EXPECT_GE(hits(), 1);
}

}  // namespace
