// The trailer level through the game binary: the trailer swings on its hitch behind the car, and
// its crash is the car's crash. Reversing pushes the trailer into the wall behind while the car
// itself is metres away from it: the level is lost as if the car had hit the wall, the car stops
// where it is with the throttle still held, the view shakes and settles, the lose panel says
// "Crashed!".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.hpp"
#include "tests/support/store_scene.hpp"

namespace {

const char* const kState = "/game:gameBehaviour.currentStateID";
const char* const kTitle = "/Canvas/losePanel/title:Text.text";

HeadlessTrace runLevel29(const TempFolder& folder, const std::string& script, int frames) {
  return runHeadlessBinary(
      folder.path(),
      "--no-ads --scene level_29 --dt 0.015625 --seed 7 --frames " + std::to_string(frames) +
          " --store " + (folder.path() / "store.sqlite").string() +
          " --trace '/car,/car/trailer,/Main Camera," + kState + "," + kTitle + "'",
      script);
}

float at(const nlohmann::json& frame, const char* path, int i) {
  return frame[path][i].get<float>();
}

TEST(TrailerLevel, TheTrailerSwingsOnItsHitchAsTheCarTurns) {
  TempFolder folder;
  // Forwards, then hard right: the trailer follows round the turn, turning later than the car.
  const HeadlessTrace run = runLevel29(folder,
                                       "5 press /Canvas/readyButton\n"
                                       "200 key Up down\n"
                                       "300 key Right down\n"
                                       "360 key Up up\n",
                                       360);
  ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
  const auto& last = run.frames.back();
  ASSERT_EQ(last.value(kState, ""), "idle") << "still driving";
  const float carHeading = at(last, "/car", 2), trailerHeading = at(last, "/car/trailer", 2);
  EXPECT_LT(carHeading, -10.0f) << "the car turned right";
  EXPECT_GT(trailerHeading, carHeading + 5.0f) << "the trailer lags behind the turn";
  // The hitch holds: the trailer's front stays at the car's rear bumper.
  const float c = std::cos(carHeading * 3.14159265f / 180.0f),
              s = std::sin(carHeading * 3.14159265f / 180.0f);
  const float tc = std::cos(trailerHeading * 3.14159265f / 180.0f),
              ts = std::sin(trailerHeading * 3.14159265f / 180.0f);
  const float bumperX = at(last, "/car", 0) - 2.1f * c, bumperY = at(last, "/car", 1) - 2.1f * s;
  const float hitchX = at(last, "/car/trailer", 0) + 2.0f * tc,
              hitchY = at(last, "/car/trailer", 1) + 2.0f * ts;
  EXPECT_LT(std::hypot(bumperX - hitchX, bumperY - hitchY), 0.1f);
}

TEST(TrailerLevel, ATrailerCrashLosesStopsTheCarAndShakesTheView) {
  TempFolder folder;
  const HeadlessTrace run = runLevel29(folder,
                                       "5 press /Canvas/readyButton\n"
                                       "200 key g down\n"
                                       "201 key g up\n"
                                       "204 key Up down\n",
                                       700);
  ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
  std::size_t lost = 1;
  while (lost + 1 < run.frames.size() && run.frames[lost].value(kState, "") != "lose")
    ++lost;
  ASSERT_EQ(run.frames[lost].value(kState, ""), "lose") << "the trailer hit the wall behind";
  EXPECT_GT(at(run.frames[lost], "/car", 0), 16.0f) << "the car itself is clear of the wall";
  EXPECT_EQ(run.frames.back().value(kTitle, ""), "Crashed!");

  // The car stays where it stopped, reverse throttle held or not.
  for (std::size_t f = lost + 1; f < run.frames.size(); ++f)
    ASSERT_NEAR(at(run.frames[f], "/car", 0), at(run.frames[lost + 1], "/car", 0), 1e-3f) << f;

  // The view jolts about for the shake's third of a second, then moves smoothly again.
  auto jolt = [&](std::size_t f) {
    float worst = 0.0f;
    for (int i = 0; i < 2; ++i)
      worst = std::max(worst, std::fabs(at(run.frames[f + 1], "/Main Camera", i) -
                                        2.0f * at(run.frames[f], "/Main Camera", i) +
                                        at(run.frames[f - 1], "/Main Camera", i)));
    return worst;
  };
  float during = 0.0f, after = 0.0f;
  for (std::size_t f = lost + 1; f < lost + 20; ++f)
    during = std::max(during, jolt(f));
  for (std::size_t f = lost + 40; f + 1 < run.frames.size(); ++f)
    after = std::max(after, jolt(f));
  EXPECT_GT(during, 0.1f);
  EXPECT_LT(after, 0.01f);
}

}  // namespace
