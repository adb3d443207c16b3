// The level designer's check, `parking --check-level`, through the game binary: a shipped level
// passes with no failure line, only its row of the measures' table; levels of a designer's own
// folder (--assets) that break each rule get one line per failure and exit code 1. The measures'
// geometry (the distance between two outlines) is checked on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/level_checks/solution_run.hpp"
#include "tests/support/store_scene.hpp"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

struct Checked {
  int exitCode = -1;
  std::string out;
};

Checked checkLevels(const std::string& arguments) {
  Checked c;
  FILE* pipe = popen((std::string(PARKING_BINARY) + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return c;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe))
    c.out += buffer;
  const int status = pclose(pipe);
  c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

// The row of `level` in the measures' table, or "".
std::string rowOf(const std::string& out, const std::string& level) {
  const auto at = out.find("\n" + level + " ");
  if (at == std::string::npos) return "";
  return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(CheckLevel, AShippedLevelPassesWithItsMeasures) {
  const Checked c = checkLevels("--check-level level_1");
  EXPECT_EQ(c.exitCode, 0) << c.out;
  EXPECT_EQ(c.out.rfind("level     | solution", 0), 0u) << "no failure line before the table:\n"
                                                        << c.out;
  const std::string row = rowOf(c.out, "level_1");
  // Straight in: no steering to move; a final stop that may come a few frames early or late.
  EXPECT_NE(row.find(" s "), std::string::npos) << row;
  EXPECT_NE(row.find("| -         | -"), std::string::npos) << row;
  EXPECT_NE(row.find("straight ahead into the slot"), std::string::npos) << row;
  EXPECT_NE(c.out.find("  level_1 wallLowEast "), std::string::npos) << c.out;
}

TEST(CheckLevel, DistancesBetweenOutlines) {
  const std::vector<Vec2> unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto moved = [&](Vec2 by, float turn = 0.0f) {
    std::vector<Vec2> out;
    for (Vec2 p : unit) {
      const float c = std::cos(turn), s = std::sin(turn);
      out.push_back(Vec2{c * p.x - s * p.y, s * p.x + c * p.y} + by);
    }
    return out;
  };
  EXPECT_FLOAT_EQ(polygonDistance(unit, moved({3, 0})), 2.0f);
  EXPECT_FLOAT_EQ(polygonDistance(unit, moved({0.5f, 0.5f})), 0.0f) << "overlapping";
  EXPECT_NEAR(polygonDistance(unit, moved({3, 3})), std::sqrt(8.0f), 1e-5f) << "corner to corner";
  // A diamond whose corner points at the square's side, 0.5 away.
  EXPECT_NEAR(polygonDistance(unit, moved({2.2071068f, 0.5f - 0.7071068f}, 0.7853982f)), 0.5f,
              1e-4f);
}

TEST(CheckLevel, EachBrokenRuleGetsALineAndTheCheckFails) {
  TempFolder folder;
  const fs::path assets = PARKING_ASSET_DIR;
  const std::string level = readFile(assets / "scenes" / "level_1.json");
  const std::string solution = readFile(assets / "solutions" / "level_1.txt");
  const fs::path mine = folder.path() / "mine";
  auto place = [&](const std::string& name, const std::string& scene, const std::string* script) {
    writeFile(mine / "scenes" / (name + ".json"), scene);
    if (script) writeFile(mine / "solutions" / (name + ".txt"), *script);
  };
  std::string broken = level;
  broken.replace(broken.find("\"level_camera\""), 14, "\"no_such_prefab\"");
  place("broken", broken, &solution);
  const std::string stops = "5 press /Canvas/readyButton\n300 quit\n";
  place("unsolved", level, &stops);
  place("unscripted", level, nullptr);
  const std::string crash = readFile(fs::path(PARKING_TEST_DATA_DIR) / "level_1_crash.txt");
  place("crashing", level, &crash);
  // A pillar in the lower left corner, where the steering wheel stands at 16:9.
  std::string covered = level;
  covered.insert(covered.find("\"objects\": [") + 12,
                 R"({"name": "pillar", "tag": "enemy", "transform": {"position": [-18.4, -7.9]},
                     "components": [{"kind": "BoxCollider2D", "size": [1, 1]}]},)");
  place("covered", covered, &solution);
  // level_3 with its slots' ratings swapped: its solution now parks in the lesser slot.
  std::string swapped = readFile(assets / "scenes" / "level_3.json");
  const auto one = swapped.find("\"oneStar\"");
  const auto three = swapped.find("\"threeStars\"");
  swapped.replace(three, 12, "\"oneStar\"");
  swapped.replace(one, 9, "\"threeStars\"");
  const std::string solution3 = readFile(assets / "solutions" / "level_3.txt");
  place("lesser", swapped, &solution3);
  // level_1 naming as its challenge a pillar 5 m off the solution's path, and parking a car of
  // the player's own colour.
  std::string far = level;
  far.insert(far.find("\"objects\": [") + 12,
             R"({"name": "farPillar", "tag": "enemy", "transform": {"position": [0, -8]},
                 "components": [{"kind": "BoxCollider2D", "size": [1, 1]}]},
                {"name": "redCar", "tag": "enemy_car", "transform": {"position": [-10, 7]},
                 "components": [{"kind": "SpriteRenderer", "sprite": "car_red"},
                                {"kind": "BoxCollider2D", "size": [4.2, 1.9]}]},)");
  far.replace(far.find("\"challenge\": []"), 15, "\"challenge\": [\"/farPillar\"]");
  place("far", far, &solution);

  const Checked c =
      checkLevels("--assets " + mine.string() +
                  " --check-level level_1 broken unsolved unscripted crashing covered lesser far");
  EXPECT_EQ(c.exitCode, 1);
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
      {"far: the solution passes farPillar, which the level is about, "},
      {"far: the car may be car_red, the colour of a parked car\n"},
  };
  for (const auto& e : expected)
    EXPECT_NE(c.out.find(e.line), std::string::npos) << e.line << " in\n" << c.out;
  EXPECT_NE(c.out.find("no_such_prefab"), std::string::npos) << c.out;
  EXPECT_EQ(c.out.find("level_1:"), std::string::npos) << "the good level says nothing";
  EXPECT_EQ(c.out.find("broken: the solution"), std::string::npos)
      << "a scene that does not validate is not played";
  EXPECT_EQ(checkLevels("--check-level").exitCode, 2);
}

}  // namespace
