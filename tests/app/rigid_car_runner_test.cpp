// A scripted drive of a whole rigid-body car level through the game binary's headless runner:
// the motor pushes the car up to its cap, the hinged front wheels turn relative to the body and
// turn it, the fixed rear wheels stay square, every wheel stays on its joint, the brake ratchets
// the drag up and lets go, and reverse drives the car backwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.hpp"
#include "tests/support/store_scene.hpp"

namespace {

using Json = nlohmann::json;

// Counter-clockwise drags round the on-screen wheel's centre (150, 570): a left turn.
std::string leftTurn(int firstFrame, int steps) {
  std::string s = std::to_string(firstFrame) + " pointer down 250 570\n";
  for (int i = 1; i <= steps; ++i) {
    const double a = -i * 9.0 * 3.14159265 / 180.0;
    s += std::to_string(firstFrame + i) + " pointer drag " +
         std::to_string(static_cast<int>(150 + 100 * std::cos(a))) + " " +
         std::to_string(static_cast<int>(570 + 100 * std::sin(a))) + "\n";
  }
  return s;
}

struct Pose {
  float x, y, degrees;
};
Pose pose(const Json& frame, const std::string& path) {
  const Json& p = frame[path];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

TEST(RigidCarRunner, AScriptedDriveSteersBrakesAndReversesTheWholeCar) {
  TempFolder folder;
  const std::string script =
      "5 press /Canvas/readyButton\n"
      "210 hold /Canvas/controls/throttlePedal\n" +
      leftTurn(300, 20) +
      "340 pointer up 150 470\n"
      "380 release /Canvas/controls/throttlePedal\n"
      "380 hold /Canvas/controls/brakePedal\n"
      "450 release /Canvas/controls/brakePedal\n"
      "500 press /Canvas/controls/baseicGearStick\n"
      "505 hold /Canvas/controls/throttlePedal\n";
  const std::vector<std::string> wheels = {"/car/wheelFL", "/car/wheelFR", "/car/wheelRL",
                                           "/car/wheelRR"};
  std::string trace =
      "/car,/car:ackMotorBehaviour.speed,/car:Rigidbody2D.drag,"
      "/car/wheelFL:ackSteerBehaviour._zRotation";
  for (const auto& w : wheels)
    trace += "," + w;
  const HeadlessTrace run =
      runHeadlessBinary(folder.path(),
                        "--no-ads --scene level_21 --dt 0.015625 --frames 600 --store " +
                            (folder.path() / "store").string() + " --trace " + trace,
                        script);
  ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
  ASSERT_EQ(run.frames.size(), 601u);
  const auto& f = run.frames;

  float top = 0.0f, maxDrag = 0.0f, maxWheelAngle = 0.0f;
  for (std::size_t i = 1; i < f.size(); ++i) {
    top = std::max(top, f[i]["/car:ackMotorBehaviour.speed"].get<float>());
    maxDrag = std::max(maxDrag, f[i]["/car:Rigidbody2D.drag"].get<float>());
    const float angle = f[i]["/car/wheelFL:ackSteerBehaviour._zRotation"].get<float>();
    maxWheelAngle = std::max(maxWheelAngle, angle);
    const Pose car = pose(f[i], "/car");
    for (const auto& w : wheels) {
      const Pose wheel = pose(f[i], w);
      // 1.35 along and 0.85 across the body: every wheel stays on its joint.
      EXPECT_NEAR(std::hypot(wheel.x - car.x, wheel.y - car.y), 1.5953f, 0.05f)
          << w << " frame " << i;
      if (w == "/car/wheelFL") {
        // Set against the body's pose before the step; the body then turns for one step.
        EXPECT_NEAR(wheel.degrees - car.degrees, angle, 1.5f) << "frame " << i;
      } else if (w.find("wheelR") != std::string::npos) {
        EXPECT_NEAR(wheel.degrees - car.degrees, 0.0f, 0.5f) << w << " frame " << i;
      }
    }
  }
  EXPECT_GT(top, 3.0f);
  EXPECT_LE(top, 8.0f + 1e-3f) << "the prefab's maxSpeed";
  EXPECT_GT(maxWheelAngle, 30.0f) << "the front wheels reached most of their lock";
  EXPECT_GT(pose(f[380], "/car").degrees, 20.0f) << "the car turned left";

  EXPECT_GT(maxDrag, 1.0f + 5.0f) << "the brake ratchets the drag up";
  EXPECT_EQ(f[480]["/car:Rigidbody2D.drag"].get<float>(), 1.0f)
      << "and lets it go once the pedal is up";
  EXPECT_LT(f[480]["/car:ackMotorBehaviour.speed"].get<float>(), 0.5f) << "the car stopped";

  // Reverse: the car moves against its heading.
  const Pose before = pose(f[505], "/car");
  const Pose after = pose(f[600], "/car");
  const float heading = before.degrees * 3.14159265f / 180.0f;
  const float along =
      (after.x - before.x) * std::cos(heading) + (after.y - before.y) * std::sin(heading);
  EXPECT_LT(along, -1.0f);
}

// A loss stops the rigid-body car where it hit, as it stops the kinematic car, even with the
// throttle still held: a turn into the bottom wall would otherwise have the motor slide it on.
TEST(RigidCarRunner, ACrashStopsTheCarWhileTheThrottleIsStillHeld) {
  TempFolder folder;
  const std::string state = "/game:gameBehaviour.currentStateID";
  const std::string velocity = "/car:Rigidbody2D.velocity";
  std::string script =
      "5 press /Canvas/readyButton\n"
      "210 hold /Canvas/controls/throttlePedal\n"
      "240 pointer down 150 470\n";
  // Clockwise round the wheel's centre (150, 570): a right turn, held to the end.
  for (int i = 1; i <= 20; ++i) {
    const double a = (-90.0 + i * 9.0) * 3.14159265 / 180.0;
    script += std::to_string(240 + i) + " pointer drag " +
              std::to_string(static_cast<int>(150 + 100 * std::cos(a))) + " " +
              std::to_string(static_cast<int>(570 + 100 * std::sin(a))) + "\n";
  }
  const HeadlessTrace run = runHeadlessBinary(
      folder.path(),
      "--no-ads --scene level_21 --dt 0.015625 --frames 900 --store " +
          (folder.path() / "store").string() + " --trace /car," + state + "," + velocity,
      script);
  ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
  ASSERT_EQ(run.frames.size(), 901u);
  const auto& f = run.frames;
  std::size_t lost = 0;
  for (std::size_t i = 1; i < f.size() && !lost; ++i)
    if (f[i][state] == "lose") lost = i;
  ASSERT_GT(lost, 0u) << "the car should have hit the bottom wall";
  ASSERT_LT(lost, 700u);
  const std::size_t settled = lost + 30;  // under half a second
  const Pose at = pose(f[settled], "/car");
  for (std::size_t i = settled; i < f.size(); ++i) {
    const Pose now = pose(f[i], "/car");
    EXPECT_NEAR(now.x, at.x, 0.05f) << "frame " << i;
    EXPECT_NEAR(now.y, at.y, 0.05f) << "frame " << i;
    EXPECT_NEAR(now.degrees, at.degrees, 0.5f) << "frame " << i;
  }
  const float speed =
      std::hypot(f[settled][velocity][0].get<float>(), f[settled][velocity][1].get<float>());
  EXPECT_LT(speed, 0.05f);
}

}  // namespace
