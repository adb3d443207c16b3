// The level designer's check, `parking --check-level`, through the game binary: a shipped level
// passes without a word; levels of a designer's own folder (--assets) that break each rule get
// one line per failure and exit code 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "tests/support/run_binary.hpp"
#include "tests/support/store_scene.hpp"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the parent folders first, since an ofstream does not; an existing file is replaced.
void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

struct Checked {
  int exitCode = -1;
  std::string out;
};

// The redirect drops stderr, so the checks on `out`, the silent pass above all, do not depend on
// messages written there.
Checked checkLevels(const std::string& arguments) {
  const BinaryRun run = runBinary(arguments + " 2>/dev/null");
  return {run.code, run.out};
}

TEST(CheckLevel, AShippedLevelPassesSilently) {
  const Checked c = checkLevels("--check-level level_1 level_3");
  EXPECT_EQ(c.exitCode, 0) << c.out;
  EXPECT_EQ(c.out, "");
}

TEST(CheckLevel, EachBrokenRuleGetsALineAndTheCheckFails) {
  TempFolder folder;
  const fs::path assets = PARKING_ASSET_DIR;
  const std::string level = readFile(assets / "scenes" / "level_1.json");
  const std::string solution = readFile(assets / "solutions" / "level_1.txt");
  const fs::path mine = folder.path() / "mine";
  // Places a level in the designer's folder under its own name. A null script leaves the solution
  // file out, which is the unscripted case.
  auto place = [&](const std::string& name, const std::string& scene, const std::string* script) {
    writeFile(mine / "scenes" / (name + ".json"), scene);
    if (script) writeFile(mine / "solutions" / (name + ".txt"), *script);
  };
  std::string broken = level;
  // 14 is the length of the quoted name. If level_1 no longer holds it, find gives npos and
  // replace throws, so the test cannot go on with an unbroken level.
  broken.replace(broken.find("\"level_camera\""), 14, "\"no_such_prefab\"");
  place("broken", broken, &solution);
  // Presses ready and then quits at frame 300 without driving, so the last frame played is 299,
  // the number in the expected line below.
  const std::string stops = "5 press /Canvas/readyButton\n300 quit\n";
  place("unsolved", level, &stops);
  place("unscripted", level, nullptr);
  const std::string crash = readFile(fs::path(PARKING_TEST_DATA_DIR) / "level_1_crash.txt");
  place("crashing", level, &crash);
  // A pillar in the lower left corner, where the steering wheel stands at 16:9.
  std::string covered = level;
  // 12 is the length of the searched text, so the pillar becomes the first object. Its trailing
  // comma needs another object after it for the JSON to stay valid.
  covered.insert(covered.find("\"objects\": [") + 12,
                 R"({"name": "pillar", "tag": "enemy", "transform": {"position": [-18.4, -7.9]},
                     "components": [{"kind": "BoxCollider2D", "size": [1, 1]}]},)");
  place("covered", covered, &solution);
  // level_3 with its slots' ratings swapped: its solution now parks in the lesser slot.
  std::string swapped = readFile(assets / "scenes" / "level_3.json");
  const auto one = swapped.find("\"oneStar\"");
  const auto three = swapped.find("\"threeStars\"");
  // Both positions were taken before either edit. The new text is three characters shorter and
  // moves whatever follows it, so `one` stays right only because "oneStar" comes first in the
  // file; the later one has to be replaced first.
  swapped.replace(three, 12, "\"oneStar\"");
  swapped.replace(one, 9, "\"threeStars\"");
  const std::string solution3 = readFile(assets / "solutions" / "level_3.txt");
  place("lesser", swapped, &solution3);

  const Checked c =
      checkLevels("--assets " + mine.string() +
                  " --check-level level_1 broken unsolved unscripted crashing covered lesser");
  EXPECT_EQ(c.exitCode, 1);
  // Fragments rather than whole lines: the frames at which the crash and the win happen are left
  // out, so the "lesser" line is matched in three pieces around its variable parts.
  const struct {
    const char* line;
  } expected[] = {
      {"broken: "},
      {"unsolved: the solution does not win (it ends after frame 299)\n"},
      {"unscripted: no solution (solutions/unscripted.txt)\n"},
      {"crashing: the solution loses at frame "},
      {"covered: pillar (enemy) under /Canvas/controls/steeringWheel at 1280x720\n"},
      {"lesser: the solution wins at frame "},
      {" in a 1-star slot ("},
      {"; the level's best slot gives 3\n"},
  };
  for (const auto& e : expected)
    EXPECT_NE(c.out.find(e.line), std::string::npos) << e.line << " in\n" << c.out;
  // The "broken: " fragment shows only that the level was reported; this ties the report to the
  // prefab that was swapped in.
  EXPECT_NE(c.out.find("no_such_prefab"), std::string::npos) << c.out;
  EXPECT_EQ(c.out.find("level_1:"), std::string::npos) << "the good level says nothing";
  EXPECT_EQ(c.out.find("broken: the solution"), std::string::npos)
      << "a scene that does not validate is not played";
  // Naming no level at all gives 2, apart from the 1 of a level that fails.
  EXPECT_EQ(checkLevels("--check-level").exitCode, 2);
}

}  // namespace
