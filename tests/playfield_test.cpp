// Every shipped level rendered offscreen at the window shapes the game supports (16:9, 16:10,
// 4:3, 21:9): no wall, pillar, slot, parked car or the car's start pose lies under an on-screen
// control (wheel, pedals, gear stick, their gauges, the pause button, the timer), in the
// right-handed layout and in the left-handed one. The rule is app/playfield_check's, which
// `parking --check-level` applies too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/playfield_check.hpp"
#include "app/runtime.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

namespace fs = std::filesystem;

// The shipped levels laid out for the fitted camera (they place the "level_camera" prefab); the
// rigid-body car's hand-laid rooms (a fixed camera) are not held to this yet.
std::vector<std::string> shippedLevels() {
  std::vector<std::string> out;
  const std::regex name("level_[0-9]+\\.json");
  for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "scenes")) {
    if (!std::regex_match(entry.path().filename().string(), name)) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("\"level_camera\"") != std::string::npos)
      out.push_back(entry.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Playfield, NothingThePlayerMustSeeLiesUnderTheControls) {
  const std::vector<std::string> levels = shippedLevels();
  ASSERT_FALSE(levels.empty());
  for (const std::string& level : levels) {
    for (const PlayfieldLayout& layout : playfieldLayouts()) {
      SCOPED_TRACE(level + " at " + layout.describe());
      EngineConfig config;
      config.screen = {layout.width, layout.height, 96.0f};
      Engine engine(gameRegistry(), config);
      RuntimeOptions options;
      options.memoryStore = true;
      options.adsDisabled = true;
      installRuntime(engine, options);
      engine.prefs().setInt("option_left_handed", layout.leftHanded ? 2 : 1);
      ASSERT_TRUE(engine.scenes().loadScene(level));
      std::string error;
      auto view = OffscreenView::create(engine, error);
      ASSERT_TRUE(view) << error;
      engine.runFrame(1.0f / 64.0f);
      showPauseButton(engine);
      engine.runFrame(1.0f / 64.0f);
      const RgbaPicture picture = view->capture();
      EXPECT_EQ(picture.width, layout.width);

      const PlayfieldScan scan = scanPlayfield(engine);
      ASSERT_GE(scan.controls, 5u) << "the wheel, pedals, gear stick and pause button at least";
      EXPECT_GT(scan.things, 4u);
      for (const std::string& overlap : scan.overlaps)
        ADD_FAILURE() << overlap;
    }
  }
}

}  // namespace
