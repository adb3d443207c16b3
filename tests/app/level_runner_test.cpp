// Every shipped level played through the game binary's headless runner: its solution script
// wins it, the win stores the best time and opens the next level, a better stored time is kept,
// and driving into a wall loses. The store file is read back with the SQLite backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/util/format.hpp"
#include "tests/support/headless_run.hpp"
#include "tests/support/store_scene.hpp"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kAssets = PARKING_ASSET_DIR;
const char* const kState = "/game:gameBehaviour.currentStateID";
// The parking detector sits on a child of the car or, on the rigid-body car, on the car itself.
const char* const kSlot = "/car/detector:parkingDetectorBehaviour._parkingSlot";
const char* const kSlotOnCar = "/car:parkingDetectorBehaviour._parkingSlot";
const char* const kTimeLabel = "/Canvas/winPanel/time:Text.text";
const char* const kStarsLabel = "/Canvas/winPanel/starsText:Text.text";

// The shipped levels, by number, from the scene folder.
std::vector<int> shippedLevels() {
  std::vector<int> out;
  const std::regex name("level_([0-9]+)\\.json");
  for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The star rating the scene gives the slot object at `path` ("/slot"), as its int value: read
// from the checked scene, so that slots placed from prefabs count with their overrides.
int sceneStarsOf(int level, const std::string& path) {
  const fs::path file = kAssets / "scenes" / ("level_" + std::to_string(level) + ".json");
  Engine engine(gameRegistry());
  const ParsedScene parsed =
      parseScene(file.string(), readFile(file), gameRegistry(), engine.scenes().prefabs());
  if (!parsed.plan) return -1;
  const std::vector<std::string> names = {"none", "oneStar", "twoStars", "threeStars"};
  for (const ObjectPlan& object : parsed.plan->objects) {
    if (object.path != path) continue;
    for (const ComponentPlan& c : object.components)
      if (c.kind->name == "parkingSlotBehaviour")
        for (std::size_t i = 0; i < names.size(); ++i)
          if (c.fields->value("stars", std::string("none")) == names[i]) return static_cast<int>(i);
  }
  return -1;
}

class LevelRunner : public ::testing::Test {
 protected:
  fs::path store() const { return folder_.path() / "store.sqlite"; }

  // Runs the level with the script; trace[f] is frame f's line (trace[0] is empty).
  std::vector<Json> run(int level, const std::string& script, int frames = 20000,
                        const std::string& extraTrace = "") {
    HeadlessTrace run = runHeadlessBinary(
        folder_.path(),
        "--no-ads --scene level_" + std::to_string(level) + " --dt 0.015625 --seed 7 --frames " +
            std::to_string(frames) + " --store " + store().string() + " --trace '" + kState + "," +
            kSlot + "," + kSlotOnCar + "," + kTimeLabel + "," + kStarsLabel + extraTrace + "'",
        script);
    EXPECT_TRUE(run.exitedCleanly) << run.stderrText;
    return run.frames;
  }
  std::vector<Json> runSolution(int level) {
    const fs::path solution = kAssets / "solutions" / ("level_" + std::to_string(level) + ".txt");
    EXPECT_TRUE(fs::exists(solution)) << solution;
    return run(level, readFile(solution));
  }
  static int firstFrameIn(const std::vector<Json>& trace, const std::string& state) {
    for (std::size_t f = 1; f < trace.size(); ++f)
      if (trace[f][kState] == state) return static_cast<int>(f);
    return -1;
  }
  std::optional<PreferenceValue> stored(const std::string& key) const {
    return storedIn(store(), key);
  }
  void seed(const std::string& key, const PreferenceValue& value) {
    ASSERT_TRUE(openSqlitePreferenceBackend(store())->write(key, value));
  }

  TempFolder folder_;
};

TEST_F(LevelRunner, EveryLevelShipsAndItsSolutionWins) {
  const std::vector<int> levels = shippedLevels();
  ASSERT_GE(levels.size(), 3u);
  for (int n : levels) {
    SCOPED_TRACE("level_" + std::to_string(n));
    fs::remove(store());
    const auto trace = runSolution(n);
    const int play = firstFrameIn(trace, "idle");
    const int win = firstFrameIn(trace, "win");
    ASSERT_GT(play, 0);
    ASSERT_GT(win, play);
    EXPECT_EQ(firstFrameIn(trace, "lose"), -1);

    // The time runs from the start of play to the win, as the clock measures it.
    const float measured = trace[win]["time"].get<float>() - trace[play]["time"].get<float>();
    const std::string timeKey = "level_" + std::to_string(n) + "_time";
    const auto best = stored(timeKey);
    ASSERT_TRUE(best && std::holds_alternative<float>(*best));
    EXPECT_NEAR(std::get<float>(*best), measured, 1.0 / 64.0);
    // The win panel says the time with its unit, and the stars.
    EXPECT_EQ(trace[win][kTimeLabel], formatNumber(std::get<float>(*best), "0.0") + " s");

    // The next level is open and the completed slot's rating is kept.
    EXPECT_EQ(stored("level"), PreferenceValue(std::int32_t{n + 1}));
    const Json& slotAt = trace[win][kSlot].is_string() ? trace[win][kSlot] : trace[win][kSlotOnCar];
    const std::string slot = slotAt.is_string() ? slotAt.get<std::string>() : "";
    const int stars = sceneStarsOf(n, slot);
    ASSERT_GE(stars, 1) << slot;
    EXPECT_EQ(stored("level_" + std::to_string(n) + "_stars"),
              PreferenceValue(std::int32_t{stars}));
    EXPECT_EQ(
        trace[win][kStarsLabel].get<std::string>().rfind(std::to_string(stars) + " of 3 stars", 0),
        0u)
        << trace[win][kStarsLabel];
  }
}

TEST_F(LevelRunner, AWinKeepsBetterRecordsAndReplacesWorseOnes) {
  seed("level_1_time", 1.5f);
  seed("level", std::int32_t{7});
  seed("level_1_stars", std::int32_t{3});
  runSolution(1);
  EXPECT_EQ(stored("level_1_time"), PreferenceValue(1.5f));
  EXPECT_EQ(stored("level"), PreferenceValue(std::int32_t{7}));
  EXPECT_EQ(stored("level_1_stars"), PreferenceValue(std::int32_t{3}));

  seed("level_1_time", 999.0f);
  runSolution(1);
  const auto best = stored("level_1_time");
  ASSERT_TRUE(best && std::holds_alternative<float>(*best));
  EXPECT_LT(std::get<float>(*best), 999.0f);
  EXPECT_GT(std::get<float>(*best), 0.0f);
}

TEST_F(LevelRunner, DrivingIntoAWallLoses) {
  const auto trace = run(1, readFile(fs::path(PARKING_TEST_DATA_DIR) / "level_1_crash.txt"), 1500);
  const int lose = firstFrameIn(trace, "lose");
  EXPECT_GT(lose, firstFrameIn(trace, "idle"));
  EXPECT_EQ(firstFrameIn(trace, "win"), -1);
  EXPECT_FALSE(stored("level_1_time"));
  EXPECT_FALSE(stored("level"));
}

// The first level with a time limit, by number.
int firstTimedLevel() {
  for (int n : shippedLevels())
    if (readFile(kAssets / "scenes" / ("level_" + std::to_string(n) + ".json"))
            .find("timeOutMission") != std::string::npos)
      return n;
  return -1;
}

TEST_F(LevelRunner, TheCarStaysPutUntilPlayStarts) {
  // The throttle is held from the ready press on, through the count-down.
  const auto trace = run(1,
                         "5 press /Canvas/readyButton\n"
                         "6 hold /Canvas/controls/throttlePedal\n",
                         400, ",/car");
  const int play = firstFrameIn(trace, "idle");
  ASSERT_GT(play, 100);
  for (int f = 1; f < play; ++f)
    ASSERT_EQ(trace[f]["/car"], trace[1]["/car"]) << "frame " << f;
  EXPECT_NE(trace[play + 30]["/car"], trace[1]["/car"]) << "it drives once play starts";
}

TEST_F(LevelRunner, ACrashStopsTheCarWhereItHitShakesTheViewAndSaysCrashed) {
  const auto trace = run(1, readFile(fs::path(PARKING_TEST_DATA_DIR) / "level_1_crash.txt"), 1200,
                         ",/car,/Main Camera,/Canvas/losePanel/title:Text.text");
  const int lose = firstFrameIn(trace, "lose");
  ASSERT_GT(lose, 0);
  const Json hit = trace[lose]["/car"];
  for (int f = lose; f < lose + 120; ++f)
    EXPECT_EQ(trace[f]["/car"], hit) << "frame " << f << ": the throttle is still held";
  EXPECT_EQ(trace[lose + 1]["/Canvas/losePanel/title:Text.text"], "Crashed!");
  bool shook = false;
  for (int f = lose; f < lose + 30; ++f)
    shook = shook || trace[f]["/Main Camera"] != trace[lose - 1]["/Main Camera"];
  EXPECT_TRUE(shook);
  EXPECT_EQ(trace[lose + 120]["/Main Camera"], trace[lose - 1]["/Main Camera"])
      << "the view settles back";
}

TEST_F(LevelRunner, RunningOutOfTimeSaysTimesUp) {
  const int level = firstTimedLevel();
  ASSERT_GT(level, 0) << "a level with a time limit";
  const auto trace =
      run(level, "5 press /Canvas/readyButton\n", 8000, ",/Canvas/losePanel/title:Text.text");
  const int lose = firstFrameIn(trace, "lose");
  ASSERT_GT(lose, 0);
  EXPECT_EQ(trace[lose]["/Canvas/losePanel/title:Text.text"], "Time's up!");
}

}  // namespace
