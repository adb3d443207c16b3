// The player's car, as its prefab ships, stops once the throttle is let go, as a car does at
// parking speed: from 2.5 m/s it is at rest (under 0.01 m/s, where the brake lets go) within
// 1.5 s and 2 m; a 0.6 s tap from rest moves it less than 1.5 m in all. Driven through the game
// binary on open ground (tests/data/open_ground.json) with the on-screen pedals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/parking_runner.hpp"

namespace {

using Json = nlohmann::json;

constexpr int kPlay = 200;  // the count-down is over; the car's motion is on
constexpr float kDt = 0.015625f;
constexpr const char* kSpeed = "/car:forcesBehaviour._speed";
const std::string kScene = std::string(PARKING_TEST_DATA_DIR) + "/open_ground.json";

std::vector<Json> drive(ParkingRunner& runner, int holdFrames, int frames) {
  const std::string script = "5 press /Canvas/readyButton\n" + std::to_string(kPlay) +
                             " hold /Canvas/controls/throttlePedal\n" +
                             std::to_string(kPlay + holdFrames) +
                             " release /Canvas/controls/throttlePedal\n";
  return runner.run(kScene, script, frames, {"/car", kSpeed}, "0.015625");
}

float xAt(const std::vector<Json>& trace, int frame) {
  return trace[static_cast<std::size_t>(frame)]["/car"][0].get<float>();
}
float speedAt(const std::vector<Json>& trace, int frame) {
  return trace[static_cast<std::size_t>(frame)][kSpeed].get<float>();
}

// The first frame from `from` on at which the car is at rest.
int restFrame(const std::vector<Json>& trace, int from) {
  for (int f = from; f < static_cast<int>(trace.size()); ++f)
    if (std::fabs(speedAt(trace, f)) < 0.01f) return f;
  return -1;
}

TEST(CarStopping, LettingGoOfTheThrottleAtParkingSpeedStopsTheCar) {
  ParkingRunner runner("car-stopping");
  const int frames = kPlay + 600;
  // Held for good, to find the frame at which the car passes 2.5 m/s.
  const auto held = drive(runner, 600, frames);
  int reached = -1;
  for (int f = kPlay; f < frames && reached < 0; ++f)
    if (speedAt(held, f) >= 2.5f) reached = f;
  ASSERT_GT(reached, kPlay) << "the throttle never brings the car to 2.5 m/s";

  // Let go on the frame after it reaches 2.5 m/s: the pedal is up from that frame on.
  const int release = reached + 1;
  const auto trace = drive(runner, release - kPlay, frames);
  const int rest = restFrame(trace, release);
  ASSERT_GT(rest, 0) << "still at " << speedAt(trace, frames) << " m/s at the end";
  EXPECT_LE(static_cast<float>(rest - release) * kDt, 1.5f);
  EXPECT_LE(xAt(trace, rest) - xAt(trace, release - 1), 2.0f);
  // And it stays there: no creep afterwards.
  EXPECT_NEAR(xAt(trace, frames), xAt(trace, rest), 0.005f);
  EXPECT_EQ(speedAt(trace, frames), 0.0f);
}

TEST(CarStopping, AShortTapFromRestMovesTheCarLessThanOneAndAHalfMetres) {
  ParkingRunner runner("car-tap");
  const int frames = kPlay + 400;
  const int tap = static_cast<int>(std::ceil(0.6f / kDt));
  const auto trace = drive(runner, tap, frames);
  EXPECT_GT(xAt(trace, kPlay + tap), 0.1f) << "the tap moves the car";
  EXPECT_LT(xAt(trace, frames), 1.5f);
  EXPECT_EQ(speedAt(trace, frames), 0.0f);
}

}  // namespace
