// Every shipped level rendered offscreen at the window shapes the game supports (16:9, 16:10,
// 4:3, 21:9): no wall, pillar, slot, parked car or the car's start pose lies under an on-screen
// control (wheel, pedals, gear stick, their gauges, the pause button, the timer, a garage door's
// button), in the right-handed layout and in the left-handed one (the pieces are
// app/playfield_check's, which `parking --check-level` uses too).
//
// A level larger than the screen has a view that moves with the car, so it is checked along its
// solution, frame by frame, at every shape and in both layouts: the car (and what it tows) stays
// clear of the controls, and so does every part of a wall, pillar, slot or parked car within
// kNearMetres of the car, which is what the car could reach before it stops from top speed.
// Farther things may slide under a control as the view moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/level_checks/playfield_check.hpp"
#include "app/runners/runtime.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/screen_engine.hpp"

namespace {

namespace fs = std::filesystem;

using Box = ScreenBox;

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped levels with a view that stays put (the fitted level camera), or (`followed`) with
// the follow camera.
std::vector<std::string> shippedLevels(bool followed) {
  std::vector<std::string> out;
  const std::regex name("level_[0-9]+\\.json");
  for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "scenes")) {
    if (!std::regex_match(entry.path().filename().string(), name)) continue;
    const std::string text = readText(entry.path());
    if ((text.find("\"SmoothCamera2D\"") != std::string::npos) == followed)
      out.push_back(entry.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct WindowShape {
  int width, height;
};
const WindowShape kShapes[] = {{1280, 720}, {1280, 800}, {1024, 768}, {1680, 720}};

std::string describe(const std::string& level, WindowShape shape, bool leftHanded) {
  return level + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
         (leftHanded ? ", left-handed" : "");
}

// A level loaded as the window shows it at one shape and hand, drawn offscreen once.
struct LevelOnScreen {
  LevelOnScreen(const std::string& level, WindowShape shape, bool leftHanded) {
    engine = screenEngine(shape.width, shape.height);
    engine->prefs().setInt("option_left_handed", leftHanded ? 2 : 1);
    if (!engine->scenes().loadScene(level)) {
      error = "the level does not load";
      return;
    }
    view = OffscreenView::create(*engine, error);
    if (!view) return;
    engine->runFrame(1.0f / 64.0f);
    showPauseButton(*engine);
    engine->runFrame(1.0f / 64.0f);
    const RgbaPicture picture = view->capture();
    if (picture.width != shape.width) error = "the picture is not as wide as the window";
  }

  // The rectangles of the controls that show, the pause button included.
  std::vector<std::pair<std::string, Box>> zones() const { return controlZones(*engine); }

  // Walls, pillars, parked cars, slots and (with `player`) the car and what it tows.
  std::vector<GameObject*> things(bool player) const { return playfieldThings(*engine, player); }

  std::unique_ptr<Engine> engine;
  decltype(OffscreenView::create(std::declval<Engine&>(), std::declval<std::string&>())) view;
  std::string error;
};

TEST(Playfield, NothingThePlayerMustSeeLiesUnderTheControls) {
  const std::vector<std::string> levels = shippedLevels(false);
  ASSERT_FALSE(levels.empty());
  for (const std::string& level : levels) {
    for (const WindowShape& size : kShapes) {
      for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(describe(level, size, leftHanded));
        const LevelOnScreen screen(level, size, leftHanded);
        ASSERT_TRUE(screen.error.empty()) << screen.error;
        const auto zones = screen.zones();
        ASSERT_GE(zones.size(), 5u) << "the wheel, pedals, gear stick and pause button at least";

        Camera* camera = Camera::main(*screen.engine);
        ASSERT_NE(camera, nullptr);
        const std::vector<GameObject*> things = screen.things(true);
        EXPECT_GT(things.size(), 4u);
        for (GameObject* o : things) {
          const Box box = screenBoxOf(*camera, *o);
          for (const auto& [name, zone] : zones)
            EXPECT_FALSE(box.overlaps(zone)) << o->name() << " (" << o->tag() << ") under " << name;
        }
      }
    }
  }
}

TEST(Playfield, AFollowedCarComesNearNothingHiddenUnderTheControls) {
  const std::vector<std::string> levels = shippedLevels(true);
  if (levels.empty()) GTEST_SKIP() << "no level has the follow camera";
  for (const std::string& level : levels) {
    const fs::path solution = fs::path(PARKING_ASSET_DIR) / "solutions" / (level + ".txt");
    const std::string text = readText(solution);
    for (const PlayfieldLayout& layout : playfieldLayouts()) {
      SCOPED_TRACE(describe(level, {layout.width, layout.height}, layout.leftHanded));
      for (const std::string& problem :
           followedPlayfieldOverlaps(level, solution.string(), text, layout, RuntimeOptions{}))
        ADD_FAILURE() << problem;
    }
  }
}

}  // namespace
