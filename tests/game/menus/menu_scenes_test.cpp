// The shipped menu scenes against the shipped levels: the level selection offers exactly the
// level scenes present, in order, and every level's panel buttons load the right scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "game/menus/carousel_behaviour.hpp"
#include "game/menus/load_scene.hpp"
#include "game/menus/select_button_behaviour.hpp"
#include "game/parking/last_level_behaviour.hpp"
#include "game/parking/slot_stars_tip_behaviour.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/ui/toast.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<int> shippedLevels() {
  std::vector<int> out;
  // The digits in the pattern keep level_select.json out of the list.
  const std::regex name("level_([0-9]+)\\.json");
  for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "scenes")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
  }
  // The directory gives its entries in no set order. Sorting the numbers puts level 10 after level
  // 9, where sorted file names would put it before level 2.
  std::sort(out.begin(), out.end());
  return out;
}

struct ShippedScenes : ::testing::Test {
  void SetUp() override {
    // Each test gets its own engine, and the runtime is installed on it before a scene is loaded.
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
  // The same count over the whole scene shows that no level button stands outside the carousel's
  // list.
  EXPECT_EQ(engine->findAll<selectButtonBehaviour>().size(), offered.size());
}

TEST_F(ShippedScenes, EveryLevelsRetryReloadsItAndNextGoesOn) {
  const std::vector<int> levels = shippedLevels();
  ASSERT_FALSE(levels.empty());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string own = "level_" + std::to_string(levels[i]);
    SCOPED_TRACE(own);
    ASSERT_TRUE(engine->scenes().loadScene(own));
    // A level has a next one if the number after its own is shipped. With levels 1, 2 and 4, level
    // 1 leads to level_2, while 2 + 1 is not 4, so level 2 leads to level_select. The last level
    // is compared with -1, which no level number matches.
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
      // An ad may come before Next, never before Retry (a player who just crashed) or Menu.
      EXPECT_EQ(load->showAd, std::string(b.path) == "winPanel/nextButton") << b.path;
    }
  }
}

}  // namespace

namespace {

// Only the last shipped level's win panel says it is the last, with a way to the selection in
// place of Next.
TEST_F(ShippedScenes, OnlyTheLastLevelsWinPanelSaysItIsTheLast) {
  const std::vector<int> levels = shippedLevels();
  for (int n : levels) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(engine->scenes().loadScene("level_" + std::to_string(n)));
    engine->runFrame(1.0f / 60.0f);
    auto* last = engine->findAll<lastLevelBehaviour>().front();
    // check() is called directly, so the win panel's content is tested without playing the level
    // to a win.
    last->check();
    const bool isLast = n == levels.back();
    EXPECT_EQ(last->wasLast(), isLast);
    EXPECT_EQ(last->nextButton->activeSelf(), !isLast);
    EXPECT_EQ(last->lastLevelPanel->activeSelf(), isLast);
  }
}

TEST_F(ShippedScenes, TheCarouselsArrowsShowOnlyWhereAStepGoes) {
  ASSERT_TRUE(engine->scenes().loadScene("level_select"));
  engine->runFrame(1.0f / 60.0f);
  auto* carousel = engine->findAll<carouselBehaviour>().front();
  // find() gives null for a hidden object, which is how this test sees whether an arrow is shown.
  // Both arrows are therefore looked up again after the move instead of reusing these pointers.
  GameObject* left = engine->find("stepLeftButton");
  GameObject* right = engine->find("stepRightButton");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left, nullptr) << "hidden on the first level";
  // Setting the index jumps to the last element without a drag or a step; the arrows follow in the
  // next frame.
  carousel->indexNearestElement = static_cast<int>(carousel->carouselElements.size()) - 1;
  engine->runFrame(1.0f / 60.0f);
  EXPECT_NE(engine->find("stepLeftButton"), nullptr);
  EXPECT_EQ(engine->find("stepRightButton"), nullptr) << "hidden on the last level";
}

// A press on a locked level says what opens it and shakes the tile, which comes back to its
// place; an open level loads.
TEST_F(ShippedScenes, ALockedLevelAnswersAPress) {
  ASSERT_TRUE(engine->scenes().loadScene("level_select"));
  engine->runFrame(1.0f / 60.0f);
  GameObject* tile = engine->find("level_3");
  ASSERT_NE(tile, nullptr);
  auto& button = *tile->getComponent<selectButtonBehaviour>();
  // Nothing has been won in this store, so level 3 is locked. An open level would load on
  // action(), and the checks below would have nothing to test.
  ASSERT_TRUE(button.blocked());
  auto* rect = tile->getComponent<RectTransform>();
  const Vec2 home = rect->anchoredPosition();
  button.action();
  ASSERT_NE(shownToast(*engine), nullptr);
  EXPECT_EQ(shownToast(*engine)->label->text, "Win level 2 first");
  EXPECT_TRUE(button.shaking());
  // The tile may be at its place in a single frame of the shake, so a sideways shift in any of the
  // 30 frames, half a second, counts.
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    engine->runFrame(1.0f / 60.0f);
    moved = moved || rect->anchoredPosition().x != home.x;
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(button.shaking());
  // Compared exactly: the tile has to return to the very same place, as small remainders would add
  // up over many presses.
  EXPECT_EQ(rect->anchoredPosition().x, home.x);
  EXPECT_EQ(rect->anchoredPosition().y, home.y);
  // Together with the 30 frames above this makes 150, or 2.5 seconds since the press.
  for (int i = 0; i < 120; ++i)
    engine->runFrame(1.0f / 60.0f);
  EXPECT_EQ(shownToast(*engine), nullptr) << "the toast goes after two seconds";
}

// A stored level below 1 (a damaged or edited store) reads as 1: level 1 stays open.
TEST_F(ShippedScenes, AStoredLevelBelowOneOpensLevelOne) {
  for (const std::int32_t stored : {0, -5, std::numeric_limits<std::int32_t>::min()}) {
    // The value is stored before the scene is loaded, so that the buttons start from it.
    engine->prefs().setInt("level", stored);
    ASSERT_TRUE(engine->scenes().loadScene("level_select"));
    engine->runFrame(1.0f / 60.0f);
    EXPECT_FALSE(engine->find("level_1")->getComponent<selectButtonBehaviour>()->blocked())
        << stored;
    EXPECT_TRUE(engine->find("level_2")->getComponent<selectButtonBehaviour>()->blocked())
        << stored;
    // The store itself now gives 1, so the next reader of this key gets a usable level as well.
    EXPECT_EQ(engine->prefs().getInt("level"), 1);
  }
}

// The video ad starts loading when the runtime is set up, so the first press that shows ads
// finds it ready.
TEST(Runtime, StartsTheVideoAdsLoadAtStartUp) {
  Engine engine(gameRegistry());
  // Ads stay enabled here, unlike in the fixture above. The test never asks for an ad itself, so
  // one that is ready after these 200 frames, about 3.3 seconds, was requested by the set-up.
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  installRuntime(engine, runtime);
  for (int i = 0; i < 200; ++i)  // past the load delay
    engine.runFrame(1.0f / 60.0f);
  EXPECT_TRUE(VideoAdService::of(engine).isReady());
}

}  // namespace

namespace {

// A level's hints and its Ready button never overlap, on the four screen shapes the game is
// played on (16:9, 4:3, 16:10, a tall phone's 19.5:9), and the button stays on the screen.
TEST(ReadyButton, KeepsClearOfTheHintsOnEveryScreenShape) {
  struct Box {
    float left, bottom, right, top;
  };
  const auto boxOf = [](const GameObject& o) {
    const auto q = o.getComponent<RectTransform>()->screenRect();
    // The box starts as the first corner and grows to take in the others, so the order of the
    // corners does not matter. Starting from zeros would stretch it to the origin.
    Box b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (const Vec2& p : q)
      b = {std::min(b.left, p.x), std::min(b.bottom, p.y), std::max(b.right, p.x),
           std::max(b.top, p.y)};
    return b;
  };
  const std::pair<int, int> screens[] = {{1280, 720}, {960, 720}, {1280, 800}, {1560, 720}};
  for (int n : shippedLevels()) {
    for (const auto& [width, height] : screens) {
      SCOPED_TRACE("level_" + std::to_string(n) + " at " + std::to_string(width) + "x" +
                   std::to_string(height));
      EngineConfig config;
      config.screen.width = width;
      config.screen.height = height;
      // The screen size is handed over when the engine is built, so each shape needs an engine of
      // its own.
      Engine engine(gameRegistry(), config);
      RuntimeOptions runtime;
      runtime.memoryStore = true;
      runtime.adsDisabled = true;
      installRuntime(engine, runtime);
      ASSERT_TRUE(engine.scenes().loadScene("level_" + std::to_string(n)));
      for (int i = 0; i < 3; ++i)
        engine.runFrame(1.0f / 60.0f);
      const GameObject* ready = engine.find("readyButton");
      ASSERT_NE(ready, nullptr);
      std::vector<Box> mine{boxOf(*ready)};
      // The tip is not shown in all levels; where it is, it must stay on the screen and clear of
      // the hints just like the button.
      if (const GameObject* tip = engine.find("slotStarsTip")) mine.push_back(boxOf(*tip));
      for (const Box& r : mine) {
        EXPECT_GE(r.bottom, 0.0f);
        EXPECT_LE(r.top, static_cast<float>(height));
      }
      const GameObject* hint = engine.find("hint");
      // A level without a hint is done here, with its screen bounds already checked.
      if (!hint) continue;
      std::vector<const GameObject*> parts{hint};
      // Walks the hint's whole tree, parents before their children. The list grows while it is
      // read, so it is walked by index: push_back may move the storage and leave iterators
      // invalid. An inactive child is left out together with everything under it.
      for (std::size_t i = 0; i < parts.size(); ++i)
        for (const GameObject* child : parts[i]->children())
          if (child->activeInHierarchy()) parts.push_back(child);
      for (const GameObject* part : parts) {
        // A part with neither text nor image is only a container; its rectangle can be larger than
        // what is seen in it and would report overlaps that nobody sees.
        if (!part->getComponent<RectTransform>() ||
            (!part->getComponent<TextLabel>() && !part->getComponent<Image>()))
          continue;
        const Box h = boxOf(*part);
        for (const Box& r : mine) {
          // Boxes overlap when they do so on both axes. The comparisons are strict, so touching is
          // allowed: a right edge at 200 and a left edge at 200 do not count.
          const bool overlap =
              r.left < h.right && h.left < r.right && r.bottom < h.top && h.bottom < r.top;
          EXPECT_FALSE(overlap) << part->name();
        }
      }
    }
  }
}

}  // namespace

namespace {

// The first levels with a choice of slots say what the stars mean until one of them is won.
TEST_F(ShippedScenes, ALevelWithAChoiceOfSlotsSaysTheTighterGivesMoreStars) {
  // The load is checked with EXPECT because a failing ASSERT returns void, which does not compile
  // in a lambda that returns a bool.
  const auto tipShown = [&](int level) {
    EXPECT_TRUE(engine->scenes().loadScene("level_" + std::to_string(level)));
    engine->runFrame(1.0f / 60.0f);
    return engine->find("slotStarsTip") != nullptr;
  };
  EXPECT_FALSE(tipShown(1)) << "one slot: nothing to choose";
  EXPECT_TRUE(tipShown(3)) << "level 3 has a one-star and a three-star slot";
  // noteWin() is called on the scene of level 3, still loaded by the check above, so that check
  // has to come first: the key stored here hides the tip in levels loaded later.
  engine->findAll<slotStarsTipBehaviour>().front()->noteWin();
  EXPECT_EQ(engine->prefs().getInt(slotStarsTipBehaviour::kSeenKey), 1);
  EXPECT_FALSE(tipShown(4)) << "said once a level with a choice was won";
}

}  // namespace
