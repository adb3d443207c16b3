// The forces component on a car built in code with its steering geometry and engine: the brake,
// the resistances, the integration, the stop rule, the speed limit, the brake lights and gauge.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/ui/image.hpp"
#include "tests/support/vehicle_test_support.hpp"

namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame

// Gear ratio giving a top speed of 72 km/h: 0.3 × 2π × 3000 × 60 / (72 × 1000 × 3.45).
constexpr float k72kmh = 1.3659098f;

struct CarRig : VehicleWorld {
  explicit CarRig(std::vector<float> ratios = {3.0f, 1.5f, -3.0f}) {
    car = &engine->createObject("car");
    light = &engine->createObject("brakeLight", car);
    gauge = &engine->createObject("brakeIndicator").addComponent<Image>();
    geometry = &add<AckermannSteeringGeometry>(*car, [](AckermannSteeringGeometry& g) {
      g.data = {{0.0f, 0.0f}, {1.0f, 0.0f}};  // the input follows the axis at once
    });
    motor = &add<engineBehaviour>(*car, [&](engineBehaviour& e) {
      e.data = {{1000.0f, 200.0f}, {3000.0f, 300.0f}};  // 300 N·m at 3000 rev/min
      e.gearRatios = ratios;
      e.transmissionEfficiency = 0.7f;
    });
    forces = &add<forcesBehaviour>(*car, [&](forcesBehaviour& f) { f.brakes = {light}; });
    motor->setGearRatio(0);
  }
  // `count` frames with the "Vertical" axis at `vertical` (throttle above 0, brake below).
  void drive(float vertical, int count = 1, float horizontal = 0.0f) {
    engine->input().holdAxis("Vertical", vertical);
    engine->input().holdAxis("Horizontal", horizontal);
    frames(count, kFrame);
  }
  float state(const char* name) const { return number(*forces, name); }
  GameObject* car = nullptr;
  GameObject* light = nullptr;
  Image* gauge = nullptr;
  AckermannSteeringGeometry* geometry = nullptr;
  engineBehaviour* motor = nullptr;
  forcesBehaviour* forces = nullptr;
};

TEST(Forces, IntegratesDriveForceAgainstDragAndRollingResistance) {
  CarRig rig;
  rig.drive(0.5f);  // 3622.5 N from rest: no resistance yet
  const float a1 = 3622.5f / 1300.0f;
  EXPECT_NEAR(rig.state("_acceleration"), a1, 1e-4f);
  EXPECT_NEAR(rig.state("_g"), a1 / 9.8f, 1e-5f);
  const float v1 = a1 * kFrame;
  EXPECT_NEAR(rig.forces->speed(), v1, 1e-6f);
  rig.drive(0.5f);
  const float total = 3622.5f - 0.45f * v1 - 3622.5f * 0.1f * 0.45f * v1;
  EXPECT_NEAR(rig.state("_totalForce"), total, 1e-2f);
  EXPECT_NEAR(rig.forces->speed(), v1 + total / 1300.0f * kFrame, 1e-6f);
  // The steering geometry gets the speed and the car's top speed.
  EXPECT_FLOAT_EQ(rig.geometry->vehicleSpeed(), rig.forces->speed());
  EXPECT_FLOAT_EQ(rig.geometry->vehicleMaxSpeed(), rig.motor->maxTopSpeed());
}

TEST(Forces, BrakeOpposesTheMotionAndVanishesAtACrawl) {
  struct Case {
    int gear;         // 0 forwards, 2 reverse
    int driveFrames;  // at full throttle first
    float brake;      // the axis
    float force;
    bool lights;
  };
  const std::vector<Case> cases = {
      {0, 30, -1.0f, -2000.0f, true},  // full brake forwards
      {0, 30, -0.5f, -1000.0f, true},
      {0, 30, -0.05f, -100.0f, false},  // brakes, but the lights start at -0.1
      {0, 30, -0.005f, 0.0f, false},    // within the dead zone
      {2, 30, -1.0f, 2000.0f, true},    // reversing: the brake pushes forwards
      {0, 0, -1.0f, 0.0f, true},        // standing: lights on, no force
  };
  for (const Case& c : cases) {
    CarRig rig;
    rig.motor->setGearRatio(c.gear);
    rig.drive(1.0f, c.driveFrames);
    rig.drive(c.brake);
    EXPECT_FLOAT_EQ(rig.state("_brakeForce"), c.force) << c.brake << " gear " << c.gear;
    EXPECT_EQ(rig.light->activeSelf(), c.lights) << c.brake << " gear " << c.gear;
    EXPECT_FLOAT_EQ(rig.gauge->fillAmount(), c.brake < -0.01f ? -c.brake : 0.0f) << c.brake;
  }
}

TEST(Forces, ABrakePedalGivesNegativeInput) {
  CarRig rig;
  auto& pedal = rig.engine->createObject("brakePedal").addComponent<pedalBehaviour>();
  rig.forces->setEnabled(false);
  rig.forces->setEnabled(true);  // looks the pedal up
  pedal.OnClickDown();
  rig.drive(1.0f, 10);  // the axis no longer brakes; the pedal sinks 10 / 17 of the way
  // Re-enabled, the forces run after the pedal in each frame, so they read this frame's travel.
  EXPECT_NEAR(rig.state("_input"), -10.0f / 17.0f, 1e-5f);
  EXPECT_TRUE(rig.light->activeSelf());
}

TEST(Forces, AStandingCarWithoutDriveStaysExactlyAtRest) {
  CarRig rig;
  rig.drive(0.0f, 20);
  EXPECT_EQ(rig.forces->speed(), 0.0f);
  EXPECT_EQ(rig.state("_totalForce"), 0.0f);
  EXPECT_EQ(rig.state("_acceleration"), 0.0f);
}

TEST(Forces, SpeedIsHeldWithinTheTopSpeedOfTheSelectedGear) {
  struct Case {
    std::vector<float> ratios;
    float limit;
  };
  const std::vector<Case> cases = {
      {{k72kmh, -k72kmh}, 20.0f},   // 72 km/h forwards
      {{-k72kmh, k72kmh}, -20.0f},  // the same limit backwards
      {{0.0f, 1.0f}, 0.0f},         // no ratio: held at 0 whatever the throttle
  };
  for (const Case& c : cases) {
    CarRig rig(c.ratios);
    rig.motor->transmissionEfficiency = 20.0f;  // reaches the limit in a few seconds
    rig.drive(1.0f, 300);
    EXPECT_NEAR(rig.forces->speed(), c.limit, 1e-4f) << c.limit;
  }
}

TEST(Forces, CorneringResistsTheDirectionOfTravel) {
  for (int gear : {0, 2}) {
    CarRig rig;
    rig.motor->setGearRatio(gear);
    rig.drive(0.3f, 20);
    rig.drive(0.0f, 1, 0.8f);  // steer right, coasting
    const float rotation = rig.geometry->currentRotation();
    ASSERT_NE(rotation, 0.0f);
    const float magnitude =
        std::fabs(std::sin(rotation * kDeg2Rad)) * 1300.0f * 9.8f * 0.5f * 0.25f;
    EXPECT_NEAR(rig.forces->lateralForce(), gear == 0 ? -magnitude : magnitude, 1e-2f) << gear;
  }
}

TEST(Forces, DerivedQuantities) {
  CarRig rig;
  EXPECT_NEAR(rig.forces->maxVelocityOnACurve(10.0f), 5.42218f, 1e-4f);
  EXPECT_FLOAT_EQ(rig.forces->maxFrictionForce(), 0.3f * 1300.0f * 0.5f * 9.8f);
  rig.drive(0.5f);  // accelerating: weight moves to the rear
  const float w = 1300.0f * 9.8f * 0.25f;
  const float t = 1300.0f * (0.5f / 2.72f) * rig.state("_acceleration");
  EXPECT_NEAR(rig.forces->weightTransfer().x, w - t, 1e-2f);
  EXPECT_NEAR(rig.forces->weightTransfer().y, w + t, 1e-2f);
  EXPECT_NEAR(rig.forces->rollingResistanceConstant(), 3622.5f * 0.045f, 1e-2f);
  rig.forces->setForcesToZero();
  EXPECT_EQ(rig.forces->speed(), 0.0f);
  EXPECT_EQ(rig.forces->dragForce(), 0.0f);
}

}  // namespace
