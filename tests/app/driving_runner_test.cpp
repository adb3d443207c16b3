// A scripted drive on the shipped scene assets/scenes/driving.json through the game binary's
// headless runner: throttle pedal, a turn of the steering wheel by pointer drags, the brake pedal.
// The traced path is checked against a model of the car written out here from the vehicle's
// formulas, with the scene's values, and stepped in the engine's frame order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/parking_runner.hpp"

namespace {

using Json = nlohmann::json;

constexpr float kDt = 0.02f;  // one physics step per frame
constexpr float kDeg = 0.017453292f;
constexpr float kRad = 57.29578f;
constexpr float kPi = 3.1415927f;

// The scene's car.
constexpr float kHalfBase = 2.72f * 0.5f, kHalfTrack = 1.89f * 0.5f, kLockRadius = 3.8f;
constexpr float kMass = 1300.0f, kDrag = 0.45f, kBraking = 6000.0f;
constexpr float kDiff = 3.45f, kEfficiency = 0.7f, kWheelRadius = 0.3f, kFirstGear = 3.6f;
constexpr float kSecondGear = 2.1f, kTopRpm = 3000.0f;
// The scene's wheel: centre at (190, 190) px from the bottom-left of a 1280×720 overlay canvas.
constexpr float kWheelX = 190.0f, kWheelY = 190.0f;

// Least squares over the scene's curves, worked by hand: steering time 1.5 × ratio + 0.3 through
// (0, 0.3) (0.1, 0.45) (0.2, 0.6); torque 0.04 × rpm + 146.667 through (1000, 180) (2000, 240)
// (3000, 260).
constexpr float kSteerSlope = 1.5f, kSteerIntercept = 0.3f;
constexpr float kTorqueAtTop = 0.04f * kTopRpm + (226.66667f - 0.04f * 2000.0f);

float signOf(float x) {
  return x < 0.0f ? -1.0f : 1.0f;
}
float clampTo(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
float topSpeedKmh(float ratio) {
  return kWheelRadius * 2.0f * kPi * (kTopRpm * 60.0f / (ratio * 1000.0f * kDiff));
}

// Pointer events of the script, in screen pixels with y up.
struct WheelEvent {
  int frame;
  char phase;  // 'd'own, 'm'ove, 'u'p
  float x, y;
};

struct CarModel {
  // Controls.
  float throttleLoad = 0, brakeLoad = 0;
  bool throttleHeld = false, brakeHeld = false;
  float wheelAngle = 0, wheelPrev = 0, wheelTime = 0.34f;
  bool wheelHeld = false;
  // Engine.
  float redLine = 0, force = 0, maxSpeedKmh = 0;
  // Steering and forces.
  float seenSpeed = 0, seenTopKmh = 0, input = 0, rotation = 0, radius = 0;
  float speed = 0;
  // Movement.
  float alpha = 0, x = -14.0f, y = -6.0f;

  static float pointerAngle(float px, float py) {
    float a = std::atan2(py - kWheelY, px - kWheelX) * kRad;
    if (a < 0) a += 360.0f;
    return -a;
  }
  void wheelDrag(float px, float py) {
    const float a = pointerAngle(px, py);
    wheelAngle = clampTo(wheelAngle + 200.0f / wheelTime * kDt * signOf(a - wheelPrev), -200, 200);
    wheelPrev = a;
  }
  void pointer(const WheelEvent& e) {
    if (e.phase == 'd') {
      wheelHeld = true;
      wheelPrev = pointerAngle(e.x, e.y);
    } else {
      wheelDrag(e.x, e.y);
      if (e.phase == 'u') wheelHeld = false;
    }
  }

  void physicsStep() {
    float throttle = throttleLoad > 0.01f ? throttleLoad : 0.0f;
    if (throttle > 0.95f) {
      redLine = std::fmod(redLine + kDt * 1.1764705f, throttle - 0.75f);
      throttle *= redLine + 0.75f;
    }
    force = kTorqueAtTop * throttle * kFirstGear * kDiff * kEfficiency / kWheelRadius;
    maxSpeedKmh = topSpeedKmh(kFirstGear);
  }

  void steering() {
    const float m = seenTopKmh == 0.0f ? 0.01f : seenTopKmh;
    wheelTime = std::fabs(seenSpeed) / m * kSteerSlope + kSteerIntercept;
    input = wheelAngle / 200.0f;
    const float inner = std::atan(kHalfBase / (kLockRadius - kHalfTrack)) * kRad;
    const float limit =
        seenSpeed > 0.01f ? kHalfBase * kRad * 9.8f / (seenSpeed * seenSpeed) : inner;
    rotation = clampTo(limit, -inner, inner) * -input;
    radius = std::fabs(input) > 0.01f
                 ? kHalfBase / std::tan(rotation * kDeg) + kHalfTrack * signOf(-input)
                 : 0.0f;
  }

  void forces() {
    const float brakeInput = -brakeLoad;
    float brake = 0;
    if (brakeInput < -0.01f)
      brake = kBraking * brakeInput * (std::fabs(speed) > 0.01f ? signOf(speed) : 0.0f);
    const float lateral =
        -(std::fabs(std::sin(rotation * kDeg) * (kMass * 9.8f * 0.5f) * 0.25f) * signOf(speed));
    const float total = lateral + ((force + brake - kDrag * speed) - force * 0.1f * kDrag * speed);
    speed += total / kMass * kDt;
    if (speed == 0.0f && force == 0.0f) speed = 0.0f;
    const float limit = std::fabs(maxSpeedKmh * 1000.0f / 3600.0f);
    speed = clampTo(speed, -limit, limit);
    seenSpeed = speed;
    seenTopKmh = topSpeedKmh(kSecondGear);
  }

  void movement() {
    const float r = std::fabs(radius);
    const float w = r > 0.01f ? speed / r : 0.0f;
    if (input > 0)
      alpha -= w * kDt;
    else if (input < 0)
      alpha += w * kDt;
    x += speed * std::cos(alpha) * kDt;
    y += speed * std::sin(alpha) * kDt;
  }

  void controls() {
    if (!wheelHeld) wheelAngle = wheelAngle + (0.0f - wheelAngle) * clampTo(kDt / wheelTime, 0, 1);
    for (auto [load, held] : {std::pair{&throttleLoad, throttleHeld}, {&brakeLoad, brakeHeld}}) {
      if (held)
        *load += kDt / 0.34f;
      else if (*load > 0)
        *load -= kDt / 0.34f;
      *load = clampTo(*load, 0, 1);
    }
  }

  // One frame in the engine's order: pointer events, the physics step, then the per-frame
  // components in scene order: the controls panel (which comes first in the scene, so that the
  // car finds its controls when it is enabled), then the car's steering, forces and movement.
  void frame(const std::vector<WheelEvent>& events) {
    for (const auto& e : events)
      pointer(e);
    physicsStep();
    controls();
    steering();
    forces();
    movement();
  }
};

TEST(DrivingRunner, ScriptedDriveFollowsTheCarModel) {
  const int throttleOn = 2, throttleOff = 70, brakeOn = 90, brakeOff = 160, frames = 170;
  // The finger goes down at the top of the wheel and circles clockwise for 20 frames.
  const int wheelDown = 30, wheelUp = 51;
  std::vector<WheelEvent> wheel;
  std::string script = std::to_string(throttleOn) + " hold /Canvas/controls/throttlePedal\n" +
                       std::to_string(throttleOff) + " release /Canvas/controls/throttlePedal\n" +
                       std::to_string(brakeOn) + " hold /Canvas/controls/brakePedal\n" +
                       std::to_string(brakeOff) + " release /Canvas/controls/brakePedal\n";
  for (int f = wheelDown; f <= wheelUp; ++f) {
    const float degrees = 100.0f - 2.0f * static_cast<float>(f - wheelDown);
    const float px = std::round(kWheelX + 100.0f * std::cos(degrees * kDeg));
    const float py = std::round(kWheelY + 100.0f * std::sin(degrees * kDeg));
    const char phase = f == wheelDown ? 'd' : (f == wheelUp ? 'u' : 'm');
    const char* verb = phase == 'd' ? "down" : (phase == 'u' ? "up" : "drag");
    // Script coordinates have y pointing down.
    script += std::to_string(f) + " pointer " + verb + " " + std::to_string(static_cast<int>(px)) +
              " " + std::to_string(720 - static_cast<int>(py)) + "\n";
    wheel.push_back({f, phase, px, py});
  }

  ParkingRunner runner("driving-runner");
  const char* const kSpeed = "/car:forcesBehaviour._speed";
  const char* const kRadius = "/car:AckermannSteeringGeometry._turningRadius";
  const char* const kWheel = "/Canvas/controls/steeringWheel:steeringWheel._wheelAngle";
  const auto trace = runner.run("driving", script, frames, {"/car", kSpeed, kRadius, kWheel});
  ASSERT_EQ(trace.size(), static_cast<std::size_t>(frames) + 1);

  CarModel model;
  for (int f = 1; f <= frames; ++f) {
    model.throttleHeld = f >= throttleOn && f < throttleOff;
    model.brakeHeld = f >= brakeOn && f < brakeOff;
    std::vector<WheelEvent> now;
    for (const auto& e : wheel)
      if (e.frame == f) now.push_back(e);
    model.frame(now);

    for (int checked : {20, 40, 51, 69, 100, 140, 170}) {
      if (f != checked) continue;
      const Json& line = trace[static_cast<std::size_t>(f)];
      const std::string at = "frame " + std::to_string(f);
      EXPECT_NEAR(line[kSpeed].get<float>(), model.speed, 1e-3f) << at;
      EXPECT_NEAR(line[kWheel].get<float>(), model.wheelAngle, 1e-2f) << at;
      EXPECT_NEAR(line[kRadius].get<float>(), model.radius, 1e-2f) << at;
      EXPECT_NEAR(line["/car"][0].get<float>(), model.x, 2e-3f) << at;
      EXPECT_NEAR(line["/car"][1].get<float>(), model.y, 2e-3f) << at;
      EXPECT_NEAR(line["/car"][2].get<float>(), model.alpha * kRad, 1e-2f) << at;
    }
  }
  // The drive did what the script meant: moved off, turned right (clockwise), slowed to a crawl.
  const Json& last = trace[static_cast<std::size_t>(frames)];
  EXPECT_GT(last["/car"][0].get<float>(), -10.0f);
  EXPECT_LT(last["/car"][2].get<float>(), -5.0f);
  EXPECT_GT(trace[static_cast<std::size_t>(wheelUp)][kWheel].get<float>(), 100.0f);
  EXPECT_LT(std::fabs(last[kSpeed].get<float>()), 0.5f);
}

// Without the on-screen wheel and pedals the car falls back on the input axes.
TEST(DrivingRunner, KeyboardSceneDrivesOnTheAxes) {
  ParkingRunner runner("driving-keys");
  const char* const kSpeed = "/car:forcesBehaviour._speed";
  const char* const kBrake = "/car:forcesBehaviour._brakeForce";
  const char* const kLoad = "/car:AckermannSteeringGeometry._load";
  const auto trace = runner.run("driving_keys",
                                "1 axis Vertical 1\n"
                                "40 axis Horizontal 1\n"
                                "70 axis Horizontal 0\n"
                                "70 axis Vertical -1\n",
                                90, {"/car", kSpeed, kBrake, kLoad});
  ASSERT_EQ(trace.size(), 91u);
  EXPECT_GT(trace[39][kSpeed].get<float>(), 3.0f);
  EXPECT_FLOAT_EQ(trace[39]["/car"][2].get<float>(), 0.0f);
  // The smoothed input rises towards the axis; the car turns clockwise.
  EXPECT_GT(trace[45][kLoad].get<float>(), 0.0f);
  EXPECT_LT(trace[45][kLoad].get<float>(), 1.0f);
  EXPECT_LT(trace[69]["/car"][2].get<float>(), -5.0f);
  // Down brakes against the motion.
  EXPECT_FLOAT_EQ(trace[71][kBrake].get<float>(), -6000.0f);
  EXPECT_LT(trace[90][kSpeed].get<float>(), trace[70][kSpeed].get<float>() - 1.5f);
}

}  // namespace
