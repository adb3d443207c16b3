// The steering geometry built in code: the least-squares fit, the full-lock angles, the speed
// limit of the steering angle, the signed turning radius and wheel angles, the smoothed input
// with and without the on-screen wheel, the indicators and the turning circle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "platform/render/line_renderer.hpp"
#include "tests/support/vehicle_test_support.hpp"

namespace {

constexpr float kFrame = 0.02f;
using Geometry = AckermannSteeringGeometry;

struct Car : VehicleWorld {
  // A steering time of 0 at every speed, so the smoothed input follows the axis at once.
  explicit Car(std::vector<Vec2> curve = {{0.0f, 0.0f}, {1.0f, 0.0f}}) {
    car = &engine->createObject("car");
    left = &engine->createObject("wheelFL", car);
    right = &engine->createObject("wheelFR", car);
    for (const char* name : {"blinkerFL", "blinkerRL"})
      leftLights.push_back(&engine->createObject(name, car));
    for (const char* name : {"blinkerFR", "blinkerRR"})
      rightLights.push_back(&engine->createObject(name, car));
    tick = &engine->createObject("blinkerSound", car);
    geometry = &add<Geometry>(*car, [&](Geometry& g) {
      g.data = curve;
      g.leftWheel = left;
      g.rightWheel = right;
      for (GameObject* o : leftLights)
        g.blinkersOnLeft.emplace_back(o);
      for (GameObject* o : rightLights)
        g.blinkersOnRight.emplace_back(o);
      g.blinkerSoundEffect = tick;
    });
  }
  // One frame steering `input` (positive = right) at `speed` m/s.
  void steer(float input, float speed = 0.0f, int count = 1) {
    engine->input().holdAxis("Horizontal", input);
    geometry->setVehicleSpeed(speed);
    frames(count, kFrame);
  }
  static int activeCount(const std::vector<GameObject*>& lights) {
    int n = 0;
    for (GameObject* o : lights)
      n += o->activeSelf() ? 1 : 0;
    return n;
  }
  GameObject* car = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  GameObject* tick = nullptr;
  std::vector<GameObject*> leftLights, rightLights;
  Geometry* geometry = nullptr;
};

TEST(LeastSquares, FitsTheLineThroughTheCurve) {
  struct Case {
    std::vector<Vec2> points;
    double slope;
    double intercept;
  };
  const std::vector<Case> cases = {
      {{{0, 1}, {1, 3}, {2, 5}}, 2.0, 1.0},
      {{{0, 0}, {1, 1}, {2, 1}}, 0.5, 1.0 / 6.0},
      {{{1000, 200}, {3000, 300}}, 0.05, 150.0},
      {{{0.0f, 0.3f}, {0.5f, 0.45f}, {1.0f, 0.6f}}, 0.3, 0.3},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Geometry::Slope(c.points), c.slope, 1e-6 * std::fabs(c.slope) + 1e-7);
    EXPECT_NEAR(Geometry::Intercept(c.points), c.intercept, 1e-5 * std::fabs(c.intercept) + 1e-6);
  }
}

TEST(SteeringGeometry, FullLockAnglesFromRadiusTrackAndLever) {
  struct Case {
    float radius;
    ackermannPivot pivot;
    float internal;
    float external;
  };
  // atan(b / (R ∓ 0.945)), b = 1.36 (centre) or 2.72 (rear axle), R = 5.44 when radius <= 0.
  const std::vector<Case> cases = {
      {3.8f, ackermannPivot::center, 25.4711f, 15.9932f},
      {0.0f, ackermannPivot::center, 16.8336f, 12.0243f},
      {-2.0f, ackermannPivot::center, 16.8336f, 12.0243f},
      {3.8f, ackermannPivot::rearAxis, 43.6128f, 29.8228f},
  };
  for (const Case& c : cases) {
    Car car;
    car.geometry->ackermannRadius = c.radius;
    car.geometry->pivotPositon = c.pivot;
    car.steer(0.0f);
    EXPECT_NEAR(VehicleWorld::number(*car.geometry, "_ackermannAngleInternal"), c.internal, 1e-3f)
        << c.radius;
    EXPECT_NEAR(VehicleWorld::number(*car.geometry, "_ackermannAngleExternal"), c.external, 1e-3f)
        << c.radius;
  }
}

TEST(SteeringGeometry, SpeedLimitsTheSteeringAngle) {
  struct Case {
    float speed;
    float kGradient;
    float rotationAtFullRightLock;
  };
  const float fullLock = 25.4711f;
  const std::vector<Case> cases = {
      {0.0f, fullLock, -fullLock},
      {0.01f, fullLock, -fullLock},  // creeping: still the full inner angle
      {-8.0f, fullLock, -fullLock},  // every reverse speed
      {3.0f, 84.8487f, -fullLock},   // the limit lies beyond full lock
      {10.0f, 7.63638f, -7.63638f},  // 1.36 × 57.29578 × 9.8 / 100
      {20.0f, 1.90910f, -1.90910f},
  };
  for (const Case& c : cases) {
    Car car;
    car.steer(1.0f, c.speed);
    EXPECT_NEAR(VehicleWorld::number(*car.geometry, "_Kgradient"), c.kGradient, 1e-3f) << c.speed;
    EXPECT_NEAR(car.geometry->currentRotation(), c.rotationAtFullRightLock, 1e-3f) << c.speed;
  }
}

TEST(SteeringGeometry, TurningRadiusAndWheelAnglesFollowTheSideOfTheTurn) {
  struct Case {
    float input;
    float rotation;
    float radius;
    float leftWheel;
    float rightWheel;
  };
  // Full lock at a standstill turns on the ackermann radius; the inner wheel takes the larger
  // angle.
  const std::vector<Case> cases = {
      {1.0f, -25.4711f, -3.8f, -15.9932f, -25.4711f},
      {-1.0f, 25.4711f, 3.8f, 25.4711f, 15.9932f},
      {0.5f, -12.7356f, -6.9624f, -9.7589f, -12.7356f},
  };
  for (const Case& c : cases) {
    Car car;
    car.steer(c.input);
    EXPECT_NEAR(car.geometry->currentRotation(), c.rotation, 1e-3f) << c.input;
    EXPECT_NEAR(car.geometry->turningRadius(), c.radius, 1e-3f) << c.input;
    EXPECT_NEAR(car.left->transform().localRotation(), c.leftWheel, 1e-3f) << c.input;
    EXPECT_NEAR(car.right->transform().localRotation(), c.rightWheel, 1e-3f) << c.input;
  }
}

// The wheel angles are taken again only when what they come from changes: a geometry changed
// under a held wheel must show the same angles as a car built with it.
TEST(SteeringGeometry, AnglesFollowAGeometryChangedUnderAHeldWheel) {
  struct Case {
    const char* what;
    float track;
    ackermannPivot pivot;
    float input;
  };
  const std::vector<Case> cases = {
      {"track", 1.5f, ackermannPivot::center, 1.0f},
      {"lever", 1.89f, ackermannPivot::rearAxis, 1.0f},
      {"input", 1.89f, ackermannPivot::center, 0.5f},
      {"side", 1.89f, ackermannPivot::center, -1.0f},
  };
  for (const Case& c : cases) {
    Car changed;
    changed.steer(1.0f, 0.0f, 3);
    changed.geometry->wheelTrack = c.track;
    changed.geometry->pivotPositon = c.pivot;
    changed.steer(c.input);
    Car fresh;
    fresh.geometry->wheelTrack = c.track;
    fresh.geometry->pivotPositon = c.pivot;
    fresh.steer(c.input);
    EXPECT_EQ(changed.geometry->turningRadius(), fresh.geometry->turningRadius()) << c.what;
    EXPECT_EQ(changed.left->transform().localRotation(), fresh.left->transform().localRotation())
        << c.what;
    EXPECT_EQ(changed.right->transform().localRotation(), fresh.right->transform().localRotation())
        << c.what;
    EXPECT_EQ(changed.geometry->internalExternalRadius(), fresh.geometry->internalExternalRadius())
        << c.what;
  }
}

TEST(SteeringGeometry, StraightInputGivesZeroRadiusAndKeepsTheLastWheelAngles) {
  Car car;
  car.steer(1.0f);
  const float inner = VehicleWorld::number(*car.geometry, "_ackermannAngleInternalCurrent");
  for (float input : {0.01f, -0.01f, 0.0f}) {
    car.steer(input);
    EXPECT_EQ(car.geometry->turningRadius(), 0.0f) << input;
    EXPECT_EQ(car.geometry->internalExternalRadius(), Vec2{}) << input;
    EXPECT_FLOAT_EQ(VehicleWorld::number(*car.geometry, "_ackermannAngleInternalCurrent"), inner);
  }
}

TEST(SteeringGeometry, FrontWheelsLieOnCirclesAroundTheTurningCentre) {
  Car car;
  car.steer(-1.0f);
  const Vec2 r = car.geometry->internalExternalRadius();
  // b / sin(angle): the hypotenuse from the centre to each front wheel.
  EXPECT_NEAR(r.x, 3.16238f, 1e-3f);
  EXPECT_NEAR(r.y, 4.93605f, 1e-3f);
}

TEST(SteeringGeometry, WithoutAWheelTheInputIsSmoothedByTheSteeringTime) {
  // Steering time 0.5 s at a standstill: each 0.02 s frame moves 4 % of the remaining way.
  Car car({{0.0f, 0.5f}, {1.0f, 1.5f}});
  float expected = 0.0f;
  for (int i = 0; i < 5; ++i) {
    car.steer(1.0f);
    expected += (1.0f - expected) * 0.04f;
  }
  EXPECT_NEAR(car.geometry->userInput(), expected, 1e-6f);
  EXPECT_FLOAT_EQ(VehicleWorld::number(*car.geometry, "_timeToReachMaxSteeringAngle"), 0.5f);
  EXPECT_FLOAT_EQ(VehicleWorld::number(*car.geometry, "_direction"), 1.0f);
  car.steer(-1.0f);
  EXPECT_FLOAT_EQ(VehicleWorld::number(*car.geometry, "_direction"), -1.0f);
}

TEST(SteeringGeometry, SteeringTimeFollowsTheSpeedRatioAndDrivesTheWheel) {
  Car car({{0.0f, 0.3f}, {1.0f, 0.6f}});
  GameObject& w = car.engine->createObject("steeringWheel");
  auto& wheel = w.addComponent<steeringWheel>();
  car.geometry->setEnabled(false);
  car.geometry->setEnabled(true);  // looks the wheel up again
  car.geometry->setVehicleMaxSpeed(20.0f);
  car.steer(0.0f, 10.0f);  // ratio 10 / 20 = 0.5
  EXPECT_NEAR(wheel.timeToReachLimit, 0.45f, 1e-6f);
  // A top speed of 0 divides by 0.01 instead.
  car.geometry->setVehicleMaxSpeed(0.0f);
  car.steer(0.0f, 0.001f);
  EXPECT_NEAR(wheel.timeToReachLimit, 0.33f, 1e-6f);
}

TEST(SteeringGeometry, IndicatorsFlashOnTheSideOfTheTurnAfterOnePeriod) {
  Car car;
  car.geometry->blinkersPeriod = 0.125f;  // 8 frames of 1/64 s, exact in binary
  const float frame = 1.0f / 64.0f;
  car.engine->input().holdAxis("Horizontal", 0.5f);
  // The indicators read the input of the frame before, so they start a frame late; the timer
  // starts from 0 then, and the lights come on once it has run a full period.
  std::vector<int> rightOn, leftOn;
  for (int f = 1; f <= 26; ++f) {
    car.frames(1, frame);
    rightOn.push_back(Car::activeCount(car.rightLights));
    leftOn.push_back(Car::activeCount(car.leftLights));
    EXPECT_EQ(car.tick->activeSelf(), f >= 2) << f;
  }
  std::vector<int> expected(26, 0);
  // On at frame 10; from then on the timer toggles every 8 frames.
  for (int f : {10, 11, 12, 13, 14, 15, 16, 17, 26})
    expected[static_cast<std::size_t>(f - 1)] = 2;
  EXPECT_EQ(rightOn, expected);
  EXPECT_EQ(leftOn, std::vector<int>(26, 0));

  // Steering the other way keeps the phase: the next toggle (frame 34) turns the flag off and
  // the right side off, the one after (frame 42) lights the left side.
  car.engine->input().holdAxis("Horizontal", -0.5f);
  car.frames(7, frame);
  EXPECT_EQ(Car::activeCount(car.rightLights), 2);
  car.frames(1, frame);
  EXPECT_EQ(Car::activeCount(car.rightLights), 0);
  EXPECT_EQ(Car::activeCount(car.leftLights), 0);
  car.frames(8, frame);
  EXPECT_EQ(Car::activeCount(car.rightLights), 0);
  EXPECT_EQ(Car::activeCount(car.leftLights), 2);
  // Releasing below 0.1 switches everything off in the frame that sees it.
  car.engine->input().holdAxis("Horizontal", 0.05f);
  car.frames(2, frame);
  EXPECT_EQ(Car::activeCount(car.leftLights) + Car::activeCount(car.rightLights), 0);
  EXPECT_FALSE(car.tick->activeSelf());
}

TEST(SteeringGeometry, TurningCircleIsRedrawnOnlyWhenTheRadiusChanges) {
  Car car;
  auto& line = car.car->addComponent<LineRenderer>();
  car.geometry->showGizmos();
  car.steer(1.0f);  // draws the radius of the frame before: 0, as last drawn, so untouched
  EXPECT_EQ(line.positionCount(), 0);
  car.steer(1.0f);  // now -3.8
  ASSERT_EQ(line.positionCount(), 361);
  EXPECT_TRUE(line.enabled());
  EXPECT_FALSE(line.useWorldSpace);
  EXPECT_FLOAT_EQ(line.width, 2.0f);
  EXPECT_NEAR(line.getPosition(0).x, -3.8f, 1e-4f);
  EXPECT_NEAR(line.getPosition(90).y, -7.6f, 1e-4f);  // centre (0, -3.8)
  EXPECT_NEAR(line.getPosition(270).y, 0.0f, 1e-4f);  // through the car's origin
  car.geometry->showGizmos();
  car.steer(1.0f);  // same radius: the renderer stays as it was
  EXPECT_TRUE(line.enabled());
  car.steer(0.0f);
  car.steer(0.0f);  // radius 0 drawn with the flag off
  EXPECT_FALSE(line.enabled());
}

}  // namespace
