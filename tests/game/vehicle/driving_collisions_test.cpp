// Collisions on the shipped driving scene through the game binary's headless runner: the car is
// placed directly each frame on a kinematic body, and the physics layer reports its contacts with
// the static walls and with the parked cars' dynamic bodies; the scene wires the movement's events
// to the two labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/parking_runner.hpp"

namespace {

const char* const kAccident = "/Canvas/accidentText:GameObject.active";
const char* const kLose = "/Canvas/losePanel:GameObject.active";
const char* const kCar = "/car";
const char* const kParked = "/parkedCar4";

// The first frame at which `key` reads true, or 0.
int firstTrue(const std::vector<nlohmann::json>& trace, const char* key) {
  for (std::size_t f = 1; f < trace.size(); ++f)
    if (trace[f][key] == true) return static_cast<int>(f);
  return 0;
}

TEST(DrivingCollisions, DrivingIntoAParkedCarIsAnAccidentAndPushesIt) {
  ParkingRunner runner("driving-accident");
  // Straight ahead along y = -6 into the car parked across x = 9.9 .. 14.1 at y = -6.5.
  const auto trace = runner.run("driving",
                                "2 hold /Canvas/controls/throttlePedal\n"
                                "400 release /Canvas/controls/throttlePedal\n",
                                400, {kAccident, kLose, kCar, kParked});
  ASSERT_EQ(trace.size(), 401u);
  const int hit = firstTrue(trace, kAccident);
  ASSERT_GT(hit, 0) << runner.stderrText();
  // Reported after the step in which the car's nose (2.1 m ahead of its centre) reached the body.
  EXPECT_GE(trace[static_cast<std::size_t>(hit)][kCar][0].get<float>() + 2.1f, 9.9f - 0.2f);
  EXPECT_LT(trace[static_cast<std::size_t>(hit - 2)][kCar][0].get<float>() + 2.1f, 9.9f);
  EXPECT_EQ(trace[static_cast<std::size_t>(hit)][kLose], false);
  // The kinematic car is not stopped; the parked car's dynamic body is pushed out of its way.
  EXPECT_GT(trace[400][kParked][0].get<float>(), 12.0f);
}

TEST(DrivingCollisions, ReversingIntoTheWallLosesTheGame) {
  ParkingRunner runner("driving-wall");
  // The gear stick's first click selects reverse; the left wall's face is 3.9 m behind the car.
  const auto trace = runner.run("driving",
                                "2 press /Canvas/controls/baseicGearStick\n"
                                "3 hold /Canvas/controls/throttlePedal\n",
                                200, {kAccident, kLose, kCar, "/car:engineBehaviour._gearRatio"});
  ASSERT_EQ(trace.size(), 201u);
  EXPECT_FLOAT_EQ(trace[1]["/car:engineBehaviour._gearRatio"].get<float>(), 3.6f);
  EXPECT_FLOAT_EQ(trace[2]["/car:engineBehaviour._gearRatio"].get<float>(), -3.4f);
  const int hit = firstTrue(trace, kLose);
  ASSERT_GT(hit, 0) << runner.stderrText();
  EXPECT_LT(trace[static_cast<std::size_t>(hit)][kCar][0].get<float>(), -14.0f);
  EXPECT_LE(trace[static_cast<std::size_t>(hit)][kCar][0].get<float>() - 2.1f, -20.0f + 0.2f);
  EXPECT_EQ(firstTrue(trace, kAccident), 0);
}

}  // namespace
