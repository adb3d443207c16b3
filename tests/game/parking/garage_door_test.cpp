// The garage doors of the shipped levels, played through the game binary's headless runner:
// level_15's door opens as the car comes near and is open before the car reaches it; level_19's
// door opens only on a press of its button (by pointer, Enter or gamepad A), and while it is
// shut it is an obstacle the car crashes into.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/parking_runner.hpp"

namespace {

namespace fs = std::filesystem;

const char* const kState = "/game:gameBehaviour.currentStateID";
const char* const kCar = "/car";
const char* const kDoor = "/garageDoor";
const char* const kProgress = "/garageDoor:garageDoorBehaviour._progress";
const char* const kButton = "/Canvas/doorButton:GameObject.active";
const char* const kLoseTitle = "/Canvas/losePanel/title:Text.text";

// The script without its lines that hold `text`.
std::string without(const std::string& script, const std::string& text) {
  std::istringstream in(script);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.find(text) == std::string::npos) out += line + "\n";
  return out;
}

// The level's solution, running on past its own end (it quits a little after the win).
std::string solution(const std::string& level) {
  std::ifstream in(fs::path(PARKING_ASSET_DIR) / "solutions" / (level + ".txt"));
  std::ostringstream s;
  s << in.rdbuf();
  return without(s.str(), " quit");
}

int firstFrame(const std::vector<nlohmann::json>& trace, const char* key,
               const std::string& value) {
  for (std::size_t f = 1; f < trace.size(); ++f)
    if (trace[f][key] == value) return static_cast<int>(f);
  return 0;
}

int firstFrameAbove(const std::vector<nlohmann::json>& trace, const char* key, float value) {
  for (std::size_t f = 1; f < trace.size(); ++f)
    if (trace[f][key].get<float>() > value) return static_cast<int>(f);
  return 0;
}

float distance(const nlohmann::json& a, const nlohmann::json& b) {
  return std::hypot(a[0].get<float>() - b[0].get<float>(), a[1].get<float>() - b[1].get<float>());
}

TEST(GarageDoor, OpensAsTheCarComesNearAndIsOpenBeforeTheCarGetsThere) {
  ParkingRunner runner("garage-door-near");
  const auto trace = runner.run("level_15", solution("level_15"), 1000,
                                {kState, kCar, kDoor, kProgress}, "0.015625");
  ASSERT_EQ(trace.size(), 1001u);
  const auto shut = trace[1][kDoor];
  const int opening = firstFrameAbove(trace, kProgress, 0.0f);
  ASSERT_GT(opening, 1) << runner.stderrText();
  // Shut until the car's centre is within the door's 7 m, then it slides open.
  EXPECT_GT(distance(trace[static_cast<std::size_t>(opening - 1)][kCar], shut), 6.5f);
  EXPECT_LE(distance(trace[static_cast<std::size_t>(opening - 1)][kCar], shut), 7.0f);
  const int open = firstFrameAbove(trace, kProgress, 0.999f);
  ASSERT_GT(open, opening);
  EXPECT_NEAR((open - opening) / 64.0f, 0.8f, 0.05f);  // its opening time
  // The door moved along the entrance, a garage's width and more, and stays there.
  EXPECT_GT(distance(trace[static_cast<std::size_t>(open)][kDoor], shut), 3.5f);
  EXPECT_EQ(trace[1000][kDoor], trace[static_cast<std::size_t>(open)][kDoor]);
  // The car's nose (2.1 m ahead of its centre) was still short of the door's line then.
  EXPECT_GT(distance(trace[static_cast<std::size_t>(open)][kCar], shut), 2.1f);
  EXPECT_EQ(firstFrame(trace, kState, "lose"), 0);
  EXPECT_GT(firstFrame(trace, kState, "win"), open);
}

TEST(GarageDoor, ShutDoorIsAnObstacleUntilItsButtonIsPressed) {
  const std::vector<std::string> items = {kState, kCar, kDoor, kProgress, kButton, kLoseTitle};
  const std::string script = solution("level_19");
  ASSERT_NE(script.find("press /Canvas/doorButton"), std::string::npos);
  {
    SCOPED_TRACE("without the press");
    ParkingRunner runner("garage-door-shut");
    const auto trace = runner.run("level_19", without(script, "press /Canvas/doorButton"), 1100,
                                  items, "0.015625");
    ASSERT_EQ(trace.size(), 1101u);
    const int lost = firstFrame(trace, kState, "lose");
    ASSERT_GT(lost, 0) << "backing into the shut door must crash";
    EXPECT_EQ(trace[1100][kLoseTitle], "Crashed!");
    EXPECT_EQ(trace[1100][kProgress].get<float>(), 0.0f);
    EXPECT_EQ(trace[1100][kButton], true);
    // Stopped at the door, outside the garage: its line lies about 3.2 m above the slot's
    // centre, where the solution's car rests, and the car's tail is 2.1 m behind its centre.
    const auto& hit = trace[static_cast<std::size_t>(lost)];
    EXPECT_GT(hit[kCar][1].get<float>(), -8.0f + 3.2f + 1.9f);
    EXPECT_LT(distance(hit[kCar], hit[kDoor]), 3.0f);
  }
  {
    SCOPED_TRACE("with the press");
    ParkingRunner runner("garage-door-press");
    const auto trace = runner.run("level_19", script, 1100, items, "0.015625");
    const int pressed = firstFrameAbove(trace, kProgress, 0.0f);
    ASSERT_GT(pressed, 0) << runner.stderrText();
    EXPECT_EQ(trace[static_cast<std::size_t>(pressed)][kButton], false);  // the button goes away
    EXPECT_EQ(trace[static_cast<std::size_t>(pressed - 1)][kButton], true);
    EXPECT_EQ(firstFrame(trace, kState, "lose"), 0);
    EXPECT_GT(firstFrame(trace, kState, "win"), pressed);
  }
}

TEST(GarageDoor, EnterOrGamepadAPressTheDoorsButtonOncePlayHasStarted) {
  // Enter presses Ready on the ready screen and the door's button in play: the keys alone win.
  const std::string keys = without(without(solution("level_19"), "press /Canvas/doorButton"),
                                   "press /Canvas/readyButton");
  const struct { const char* key; } cases[] = {{"Return"}, {"GamepadA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string k = c.key;
    const std::string script = "5 key " + k + " down\n6 key " + k + " up\n210 key " + k +
                               " down\n211 key " + k + " up\n" + keys;
    ParkingRunner runner("garage-door-keys");
    const auto trace =
        runner.run("level_19", script, 1100, {kState, kProgress, kButton}, "0.015625");
    const int opening = firstFrameAbove(trace, kProgress, 0.0f);
    ASSERT_GT(opening, 200) << runner.stderrText();
    EXPECT_LE(opening, 213);
    EXPECT_EQ(firstFrame(trace, kState, "lose"), 0);
    EXPECT_GT(firstFrame(trace, kState, "win"), opening);
  }
}

}  // namespace
