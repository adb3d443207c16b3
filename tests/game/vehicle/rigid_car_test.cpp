// The rigid-body car's components on real Box2D bodies: the motor in both modes with its drag
// brake and engine sound, the steered wheel's lock angles, rate, clamp and re-centring, and the
// sideways-velocity removal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/vehicle/ack_motor_behaviour.hpp"
#include "game/vehicle/ack_steer_behaviour.hpp"
#include "game/vehicle/ackermann_kill_orthogonal_velocity.hpp"
#include "game/vehicle/basic_gear_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "tests/support/vehicle_test_support.hpp"

namespace {

// Builds a car body with only the parts a test needs, sets pedals, axis or velocity directly,
// steps the physics and reads the result from the bodies and components. RigidCarWorld holds the
// car and makes the pedals, gear stick and motor on request; SteeredWheel adds a front wheel with
// a body of its own. Parts that the motor looks up are made before it, and leaving out the gear
// stick selects its other mode. Expected values come from frame counts, so the step length passed
// to frames matters.
constexpr float k60fps = 1.0f / 60.0f;

// A dynamic car body on its own (heading +x), with pedals whose travel the test sets directly.
struct RigidCarWorld : VehicleWorld {
  RigidCarWorld() {
    installPhysics(*engine);
    car = &engine->createObject("car");
    body = &car->addComponent<Rigidbody2D>();
    // This is the resting drag that the motor tests expect back once the brake is released.
    body->drag = 0.5f;
    car->addComponent<BoxCollider2D>().size = {2.0f, 1.0f};
  }
  // A pedal object that the motor finds by name; its own ramp is switched off.
  pedalBehaviour& pedal(const std::string& name) {
    GameObject& o = engine->createObject(name);
    auto& p = o.addComponent<pedalBehaviour>();
    p.setEnabled(false);
    return p;
  }
  // With a stick, true drives forwards and false backwards, and the brake only adds drag. Without
  // one, the brake pedal itself drives the car backwards.
  basicGearBehaviour& gearStick(bool drive) {
    GameObject& o = engine->createObject("baseicGearStick");
    return add<basicGearBehaviour>(o, [&](basicGearBehaviour& g) { g.initialValue = drive; });
  }
  ackMotorBehaviour& motor() {
    return add<ackMotorBehaviour>(*car, [](ackMotorBehaviour&) {});
  }

  GameObject* car = nullptr;
  Rigidbody2D* body = nullptr;
};

TEST(RigidCarMotor, InReverseTheThrottlePushesBackwardsUpToTheBackwardCapAndTheBrakeOnlyAddsDrag) {
  RigidCarWorld w;
  auto& throttle = w.pedal("throttlePedal");
  auto& brake = w.pedal("brakePedal");
  w.gearStick(false);
  auto& motor = w.motor();
  motor.maxSpeedBackward = 2.0f;
  throttle.load = 1.0f;
  // 180 frames are 3 s. At the cap of 2 m/s the car could cover at most 6 m, so passing -2 leaves
  // room for the time spent gaining speed.
  w.frames(180, k60fps);
  EXPECT_LT(w.car->transform().position().x, -2.0f);
  // The speed is a magnitude: it reads +2 while the velocity along x is negative.
  EXPECT_NEAR(motor.speed, 2.0f, 1e-4f) << "capped at maxSpeedBackward, not maxSpeed";
  EXPECT_LT(w.body->velocity().x, 0.0f);

  throttle.load = 0.0f;
  brake.load = 1.0f;
  const float x = w.car->transform().position().x;
  w.frames(2, k60fps);
  // Two frames of braking leave the car still rolling backwards, only with more drag.
  EXPECT_LT(w.car->transform().position().x, x) << "the brake does not push";
  EXPECT_GT(w.body->drag, 0.5f);
}

TEST(RigidCarMotor, TwoSecondsOfBrakeRaiseTheDragByAboutTwentyAndReleaseRestoresItAtOnce) {
  RigidCarWorld w;
  auto& brake = w.pedal("brakePedal");
  w.pedal("throttlePedal");
  w.gearStick(true);
  w.motor();
  w.frames(1, k60fps);
  brake.load = 1.0f;
  w.frames(120, k60fps);
  // 120 frames are 2 s, so the drag gains about 10 a second on top of the resting 0.5.
  EXPECT_NEAR(w.body->drag, 0.5f + 20.0f, 0.01f);
  brake.load = 0.0f;
  w.frames(1, k60fps);
  // The comparison is exact, so the drag has to return to its resting value in a single frame and
  // not be counted down.
  EXPECT_EQ(w.body->drag, 0.5f);
}

TEST(RigidCarMotor, WithoutAGearStickTheThrottleWinsAndTheBrakeAloneDrivesBackwards) {
  RigidCarWorld w;
  auto& throttle = w.pedal("throttlePedal");
  auto& brake = w.pedal("brakePedal");
  auto& motor = w.motor();
  LogCapture log;
  throttle.load = 1.0f;
  brake.load = 1.0f;
  w.frames(30, k60fps);
  EXPECT_GT(w.body->velocity().x, 1.0f) << "both pedals: forwards";
  EXPECT_EQ(w.body->drag, 0.5f) << "no drag brake in this mode";
  // The brake is logged as a negative number straight after the text, even while the throttle
  // overrules it.
  EXPECT_TRUE(log.contains("brake value-1"));
  EXPECT_EQ(log.infos().size(), 30u) << "one line a frame";

  throttle.load = 0.0f;
  // The car starts this phase rolling forwards, so the 2 s must cover both stopping and reversing.
  w.frames(120, k60fps);
  EXPECT_LT(w.body->velocity().x, -1.0f) << "the brake pedal reverses";
  EXPECT_LE(motor.speed, motor.maxSpeedBackward);

  brake.load = 0.0f;
  log.clear();
  w.frames(1, k60fps);
  // A released brake has to be logged as 0, not as the -0 that negating a zero float can print.
  EXPECT_EQ(log.infos().back(), "brake value0");
}

TEST(RigidCarMotor, AtRestWithoutAGearStickTheVelocityIsExactlyZero) {
  RigidCarWorld w;
  w.motor();
  // One frame of drag would only shrink this tiny speed slightly, so an exact zero means that the
  // motor cleared it. The motor also has to run here with no pedals at all.
  w.body->setVelocity({1e-30f, 0.0f});
  w.frames(1, k60fps);
  EXPECT_EQ(w.body->velocity(), Vec2(0.0f, 0.0f));
}

TEST(RigidCarMotor, TheEnginePitchClimbsThroughVirtualGearsAndHoldsAHighGearWhileSlowing) {
  RigidCarWorld w;
  GameObject& sound = w.engine->createObject("audio_throttle");
  auto& source = sound.addComponent<AudioSource>();
  auto& motor = w.motor();
  w.frames(1, k60fps);
  const auto gear = [&] { return static_cast<int>(VehicleWorld::number(motor, "_gear")); };
  // The base pitch is random within a range, so the pitch checks are built from the value actually
  // drawn.
  const auto base = [&] { return VehicleWorld::number(motor, "_throttlePitch"); };
  for (float speed : {0.0f, 2.5f, 5.0f, 7.5f})
    motor.engineSound(speed, 5.0f);
  EXPECT_EQ(gear(), 1);
  EXPECT_GE(base(), 0.5f);
  EXPECT_LE(base(), 0.6f);
  // Gear 1 with a span of 5 ends at (1 + 1) × 5 = 10, where the pitch would reach 2. With a base
  // of 0.5, speed 7.5 gives 0.5 + 7.5 × 1.5 / 10 = 1.625.
  EXPECT_FLOAT_EQ(source.pitch, base() + 7.5f * (2.0f - base()) / 10.0f);
  EXPECT_GE(source.volume, 0.25f);
  EXPECT_LE(source.volume, 0.35f);

  for (float speed : {10.0f, 15.0f, 17.0f})
    motor.engineSound(speed, 5.0f);
  ASSERT_EQ(gear(), 3);
  motor.engineSound(12.0f, 5.0f);  // remainder 2, below 3 × 5: the gear stays
  EXPECT_EQ(gear(), 3);
  // The held gear 3 ends at 20, so with a base of 0.5 speed 12 gives a pitch of 1.4. Dropping to
  // gear 2, which ends at 15, would give 1.7.
  EXPECT_FLOAT_EQ(source.pitch, base() + 12.0f * (2.0f - base()) / 20.0f);
  motor.engineSound(10.0f, 5.0f);  // remainder 0: the gear follows the speed
  EXPECT_EQ(gear(), 2);
}

TEST(RigidCarMotor, AGearSpanOfZeroIsRefusedAtLoad) {
  RigidCarWorld w;
  LogCapture log;
  // The span multiplies into the divisor of the pitch formula, so zero is turned away while the
  // scene loads. The message names the file and the path to the component.
  EXPECT_FALSE(w.engine->scenes().loadSceneFromText(
      "car.json",
      R"({"objects": [{"name": "car", "components": [{"kind": "ackMotorBehaviour", "speedGearChange": 0}]}]})"));
  EXPECT_TRUE(
      log.contains("car.json: /objects/0/components/0: \"speedGearChange\" must be greater"));
}

TEST(RigidCarSteer, ClampAngleTakesAnglesBelow360AsNegativeAndPastBoundsToTheBound) {
  struct Case {
    float angle, min, max, offset, expected;
  };
  // With an offset the bounds lie around it and the result is not wrapped at 360: 40 is 60 past
  // 340, which is held to 30 past and gives 370.
  const std::vector<Case> cases = {
      {350.0f, -30.0f, 30.0f, 0.0f, -10.0f},   {100.0f, -30.0f, 30.0f, 0.0f, 30.0f},
      {0.0f, -30.0f, 30.0f, 0.0f, 0.0f},       {-45.0f, -30.0f, 30.0f, 0.0f, -30.0f},
      {350.0f, 10.0f, 30.0f, 0.0f, 30.0f},  // no negative bound: taken as it is
      {40.0f, -30.0f, 30.0f, 340.0f, 370.0f},  {300.0f, -30.0f, 30.0f, 340.0f, 310.0f},
      {350.0f, -30.0f, 30.0f, 340.0f, 350.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ackSteerBehaviour::ClampAngle(c.angle, c.min, c.max, c.offset), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "] + " << c.offset;
}

// The car with a left or right front wheel below it, steered on the "Horizontal" axis.
struct SteeredWheel : RigidCarWorld {
  explicit SteeredWheel(bool left) {
    blinker = &engine->createObject("carblinker");
    wheel = &engine->createObject("wheel", car);
    // The car heads along +x, so its left side is +y.
    wheel->transform().setLocalPosition({1.0f, left ? 0.5f : -0.5f, 0.0f});
    // The wheel has a body separate from the car's, so its velocity is its own until the steering
    // hands the car's over.
    wheelBody = &wheel->addComponent<Rigidbody2D>();
    steer = &add<ackSteerBehaviour>(*wheel, [&](ackSteerBehaviour& s) {
      s.isleftWheel = left;
      s.distanceBetweenAxes = 2.0f;
      s.distanceBetweenWheels = 1.0f;
    });
  }
  void steerFor(float input, int steps) {
    engine->input().holdAxis("Horizontal", input);
    frames(steps, 0.02f);
  }
  GameObject* blinker = nullptr;
  GameObject* wheel = nullptr;
  Rigidbody2D* wheelBody = nullptr;
  ackSteerBehaviour* steer = nullptr;
};

TEST(RigidCarSteer, WheelsTurnAtTheirRateToTheAckermannLockOfARadiusOfOneAndAHalfWheelbases) {
  // The turning radius is 1.5 × 2 = 3, and half the track of 1 is taken off for the inner wheel
  // and added for the outer one.
  const float interior = std::atan(2.0f / (3.0f - 0.5f)) * kRad2Deg;  // 38.66
  const float external = std::atan(2.0f / (3.0f + 0.5f)) * kRad2Deg;  // 29.74
  struct Case {
    bool left;
    float input;
    float perStep;  // degrees in the first physics step
    float lock;
  };
  const std::vector<Case> cases = {
      {true, 1.0f, -0.4f, -external},  // right turn: the left wheel is outside
      {false, 1.0f, -0.4f, -interior},
      {true, -1.0f, 0.8f, interior},  // left turns take two steps per physics step
      {false, -1.0f, 0.8f, external},
  };
  for (const Case& c : cases) {
    SteeredWheel w(c.left);
    w.steerFor(c.input, 1);
    EXPECT_NEAR(w.steer->wheelAngle(), c.perStep, 1e-5f) << c.left << " " << c.input;
    EXPECT_TRUE(w.blinker->activeSelf());
    EXPECT_NEAR(VehicleWorld::number(*w.steer, "_ackermannAngleInterior"), interior, 1e-4f);
    EXPECT_NEAR(VehicleWorld::number(*w.steer, "_ackermannAngleExternal"), external, 1e-4f);
    // At 0.4 degrees a step, 201 steps would reach 80.4, far beyond either lock, so the result
    // shows the clamp and not the rate.
    w.steerFor(c.input, 200);
    EXPECT_NEAR(w.steer->wheelAngle(), c.lock, 1e-4f) << c.left << " " << c.input;
    EXPECT_NEAR(w.wheel->transform().localRotation(), c.lock, 1e-4f) << "the wheel turns";
  }
}

TEST(RigidCarSteer, ReleasedTheWheelReCentresToExactlyZeroAndThenTakesTheCarsVelocity) {
  SteeredWheel w(true);
  w.steerFor(-1.0f, 3);  // 2.4 degrees
  ASSERT_NEAR(w.steer->wheelAngle(), 2.4f, 1e-4f);
  w.body->setVelocity({3.0f, 0.0f});
  w.engine->input().holdAxis("Horizontal", 0.005f);  // within the dead band
  std::vector<float> angles;
  // Each frame takes off 0.402 degrees, so five frames leave 0.39 of the 2.4 and the sixth ends at
  // 0. The last two give the wheel time to take the car's velocity.
  for (int i = 0; i < 8; ++i) {
    w.frames(1, 0.02f);
    angles.push_back(w.steer->wheelAngle());
    if (w.steer->wheelAngle() != 0.0f) {
      EXPECT_LT(w.wheelBody->velocity().x, 1.0f) << "no hand-over before the angle is 0";
    }
  }
  // The loop stops at the first zero because the final step is cut short to land on it.
  for (std::size_t i = 1; i < angles.size() && angles[i] != 0.0f; ++i)
    EXPECT_NEAR(angles[i - 1] - angles[i], 0.4f + 0.005f * 0.4f, 1e-4f);
  EXPECT_EQ(angles.back(), 0.0f);
  EXPECT_FALSE(w.blinker->activeSelf());
  EXPECT_NEAR(w.wheelBody->velocity().x, w.body->velocity().x, 0.05f)
      << "the wheel took the car's velocity";
}

TEST(RigidCarGrip, FloatinessScalesTheForwardAndSidewaysVelocityInTheBodysFrame) {
  struct Case {
    float floatinessX, floatinessY;
    Vec2 expected;  // in the body's frame
  };
  const std::vector<Case> cases = {
      {1.0f, 0.0f, {3.0f, 0.0f}},
      {0.0f, 0.0f, {0.0f, 0.0f}},
      {0.5f, 1.0f, {1.5f, 2.0f}},
  };
  for (const Case& c : cases) {
    RigidCarWorld w;
    // A turned body keeps its own axes apart from the world's, so scaling world x and y would
    // fail.
    w.car->transform().setRotation(30.0f);
    auto& grip = w.add<ackermannKillOrthogonalVelocity>(*w.car, [&](auto& g) {
      g.floatinessX = c.floatinessX;
      g.floatinessY = c.floatinessY;
    });
    // Without drag, the velocity changes only through the floatiness factors.
    w.body->drag = 0.0f;
    w.body->setVelocity(rotateVector({3.0f, 2.0f}, 30.0f));
    // One step only, because the factors apply again on each step: 0.5 would take 3 to 1.5 and
    // then to 0.75.
    w.frames(1, 0.02f);
    const Vec2 local = rotateVector(w.body->velocity(), -30.0f);
    EXPECT_NEAR(local.x, c.expected.x, 1e-3f) << c.floatinessX << "/" << c.floatinessY;
    EXPECT_NEAR(local.y, c.expected.y, 1e-3f) << c.floatinessX << "/" << c.floatinessY;
    // The component keeps the velocity after scaling, not the one it measured.
    EXPECT_NEAR(grip.relativeVelocity.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(grip.relativeVelocity.y, c.expected.y, 1e-3f);
  }
}

}  // namespace
