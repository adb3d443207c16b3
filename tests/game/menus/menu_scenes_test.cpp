// The shipped menu scenes against the shipped levels: the level selection offers exactly the
// level scenes present, in order, and every level's panel buttons load the right scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "game/menus/carousel_behaviour.hpp"
#include "game/menus/load_scene.hpp"
#include "game/menus/select_button_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<int> shippedLevels() {
  std::vector<int> out;
  const std::regex name("level_([0-9]+)\\.json");
  for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "scenes")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct ShippedScenes : ::testing::Test {
  void SetUp() override {
    engine = std::make_unique<Engine>(gameRegistry());
    RuntimeOptions runtime;
    runtime.memoryStore = true;
    runtime.adsDisabled = true;
    installRuntime(*engine, runtime);
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(ShippedScenes, TheLevelSelectionHasOneButtonPerLevelInOrder) {
  ASSERT_TRUE(engine->scenes().loadScene("level_select"));
  const auto carousels = engine->findAll<carouselBehaviour>();
  ASSERT_EQ(carousels.size(), 1u);
  std::vector<int> offered;
  for (const auto& element : carousels[0]->carouselElements) {
    ASSERT_TRUE(element);
    const auto* button = element->getComponent<selectButtonBehaviour>();
    ASSERT_NE(button, nullptr) << element->path();
    offered.push_back(button->level);
  }
  EXPECT_EQ(offered, shippedLevels())
      << "the level scenes changed: run tools/menus/make_level_select.py";
  EXPECT_EQ(engine->findAll<selectButtonBehaviour>().size(), offered.size());
}

TEST_F(ShippedScenes, EveryLevelsRetryReloadsItAndNextGoesOn) {
  const std::vector<int> levels = shippedLevels();
  ASSERT_FALSE(levels.empty());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string own = "level_" + std::to_string(levels[i]);
    SCOPED_TRACE(own);
    ASSERT_TRUE(engine->scenes().loadScene(own));
    const std::string next = levels[i] + 1 == (i + 1 < levels.size() ? levels[i + 1] : -1)
                                 ? "level_" + std::to_string(levels[i] + 1)
                                 : "level_select";
    const struct {
      const char* path;
      std::string scene;
    } buttons[] = {{"pausePanel/retryButton", own}, {"pausePanel/menuButton", "menu"},
                   {"winPanel/retryButton", own},   {"winPanel/nextButton", next},
                   {"winPanel/menuButton", "menu"}, {"losePanel/retryButton", own},
                   {"losePanel/menuButton", "menu"}};
    GameObject* canvas = nullptr;
    for (GameObject* root : engine->roots())
      if (root->name() == "Canvas") canvas = root;
    ASSERT_NE(canvas, nullptr);
    for (const auto& b : buttons) {
      GameObject* object = canvas->findDescendant(b.path);
      ASSERT_NE(object, nullptr) << b.path;
      const auto* load = object->getComponent<loadScene>();
      ASSERT_NE(load, nullptr) << b.path;
      EXPECT_EQ(load->sceneName, b.scene) << b.path;
      // Ads before Retry and Next, never before Menu.
      EXPECT_EQ(load->showAd, std::string(b.path).find("menuButton") == std::string::npos)
          << b.path;
    }
  }
}

}  // namespace
