// The settings screen and the pause panel's settings, played by the game binary's headless
// runner on the shipped scenes: every button by a press and by keys alone, what each stores,
// the menu's way in and out, and a level that takes the changes up only once it runs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/focus_navigation.hpp"
#include "tests/support/headless_run.hpp"
#include "tests/support/screen_engine.hpp"
#include "tests/support/store_scene.hpp"

namespace {

using Json = nlohmann::json;

const std::string kGrid = "/Canvas/settingsPanel/grid/";
const std::string kMenu = "/Canvas/menuButtons";
const std::string kSettings = "/Canvas/settingsPanel";

std::string choiceOf(const std::string& button) {
  return kGrid + button + ":optionButtonBehaviour.choice";
}

class SettingsScreen : public ::testing::Test {
 protected:
  std::filesystem::path store() const { return folder_.path() / "store.sqlite"; }

  std::vector<Json> run(const std::string& scene, int frames, const std::string& script,
                        const std::vector<std::string>& trace) {
    return runTracedScene(folder_.path(), store(), scene, frames, script, trace);
  }

  std::optional<PreferenceValue> stored(const std::string& key) const {
    return storedIn(store(), key);
  }

  TempFolder folder_;
};

PreferenceValue intValue(int v) {
  return PreferenceValue(std::int32_t{v});
}

TEST_F(SettingsScreen, EachPressStoresTheNextChoiceAndTheLabelShowsIt) {
  const struct {
    std::string button, key;
    std::vector<std::string> choices;  // first the fresh store's, then after each press
    int finallyStored;
  } cases[] = {
      {"fullscreenButton", "option_fullscreen", {"Off", "On", "Off"}, 1},
      {"pathGuideButton", "option_path_guide", {"Levels 1-5", "On", "Off", "Levels 1-5"}, 0},
      {"ghostButton", "option_ghost", {"On", "Off", "On"}, 2},
      {"hitboxesButton", "option_hitboxes", {"Off", "On", "Off", "On"}, 2},
      {"leftHandedButton", "option_left_handed", {"Off", "On"}, 2},
      {"frameCapButton", "option_frame_cap", {"60 fps", "Display", "30 fps", "60 fps"}, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    std::filesystem::remove(store());
    std::string script;
    const int presses = static_cast<int>(c.choices.size()) - 1;
    for (int i = 1; i <= presses; ++i)
      script += std::to_string(10 * i) + " press " + kGrid + c.button + "\n";
    const auto trace = run("settings", 10 * presses + 2, script, {choiceOf(c.button)});
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(10 * presses + 3));
    EXPECT_EQ(trace[1][choiceOf(c.button)], c.choices[0]);
    for (int i = 1; i <= presses; ++i)
      EXPECT_EQ(trace[10 * i + 1][choiceOf(c.button)], c.choices[static_cast<std::size_t>(i)])
          << "after press " << i;
    EXPECT_EQ(stored(c.key).value_or(intValue(0)), intValue(c.finallyStored));
  }
}

// The menu's Settings button, then keys alone: Down moves through every control in turn and
// Enter presses it, the last of them being the way back to the menu.
TEST_F(SettingsScreen, KeysAloneReachEveryControlFromTheMenuAndBack) {
  std::string script = "5 press /Canvas/menuButtons/settingsButton\n";
  for (int k = 0; k < 9; ++k) {
    const int f = 20 + 10 * k;
    script += std::to_string(f) + " key down down\n" + std::to_string(f + 1) + " key down up\n" +
              std::to_string(f + 3) + " key return down\n" + std::to_string(f + 4) +
              " key return up\n";
  }
  const std::vector<std::string> buttons = {"fullscreenButton", "pathGuideButton",
                                            "ghostButton",      "hitboxesButton",
                                            "leftHandedButton", "frameCapButton"};
  std::vector<std::string> trace = {kMenu, kSettings, "/music:MusicBehaviour.playing",
                                    kGrid + "soundButton:soundButtonIconBehaviour.volume"};
  for (const auto& b : buttons)
    trace.push_back(choiceOf(b));
  const auto frames = run("menu", 130, script, trace);
  ASSERT_EQ(frames.size(), 131u);
  EXPECT_TRUE(frames[4][kSettings].is_null());
  EXPECT_FALSE(frames[6][kSettings].is_null()) << "the settings scene is up";
  EXPECT_TRUE(frames[6][kMenu].is_null());

  const Json& before = frames[19];
  const Json& after = frames[100];  // every control pressed once, the way back not yet
  EXPECT_EQ(before["/music:MusicBehaviour.playing"], true);
  EXPECT_EQ(after["/music:MusicBehaviour.playing"], false);
  EXPECT_EQ(before[kGrid + "soundButton:soundButtonIconBehaviour.volume"], 1.0);
  EXPECT_EQ(after[kGrid + "soundButton:soundButtonIconBehaviour.volume"], 0.0);
  const std::vector<std::string> expected = {"On", "On", "Off", "On", "On", "Display"};
  for (std::size_t i = 0; i < buttons.size(); ++i)
    EXPECT_EQ(after[choiceOf(buttons[i])], expected[i]) << buttons[i];

  EXPECT_FALSE(frames[130][kMenu].is_null()) << "Back, pressed by Enter, led to the menu";
  EXPECT_EQ(stored("music"), intValue(1));
  EXPECT_EQ(stored("sound"), intValue(1));
  EXPECT_EQ(stored("option_fullscreen"), intValue(2));
  EXPECT_EQ(stored("option_path_guide"), intValue(2));
  EXPECT_EQ(stored("option_ghost"), intValue(1));
  EXPECT_EQ(stored("option_hitboxes"), intValue(2));
  EXPECT_EQ(stored("option_left_handed"), intValue(2));
  EXPECT_EQ(stored("option_frame_cap"), intValue(-1));
}

// Changed in the pause panel: the level stays as it was while it is paused, also once the
// settings are closed, and takes the changes up as it resumes.
TEST_F(SettingsScreen, PausePanelChangesApplyWhenTheLevelRunsAgain) {
  const std::string mirrored = "/Canvas/controls:leftHandedLayoutBehaviour.mirrored";
  const std::string hitboxes = "/car:hitboxesBehaviour.shown";
  const std::string guide = "/car/pathGuide:pathGuideBehaviour.shown";
  const std::string paused = "/Canvas/pausePanel:GameObject.active";
  const std::string open = kSettings + ":GameObject.active";
  const std::string script =
      "5 key return down\n6 key return up\n"
      "300 key escape down\n301 key escape up\n"
      "310 press /Canvas/pausePanel/settingsButton\n"
      "320 press /Canvas/settingsPanel/grid/leftHandedButton\n"
      "325 press /Canvas/settingsPanel/grid/hitboxesButton\n"
      "330 press /Canvas/settingsPanel/grid/pathGuideButton\n"
      "335 press /Canvas/settingsPanel/grid/pathGuideButton\n"
      "345 key escape down\n346 key escape up\n"
      "380 press /Canvas/pausePanel/resumeButton\n"
      "400 key escape down\n401 key escape up\n"
      "410 press /Canvas/pausePanel/settingsButton\n"
      "420 key f3 down\n421 key f3 up\n";
  const auto trace = run("level_1", 440, script,
                         {mirrored, hitboxes, guide, paused, open, choiceOf("hitboxesButton"),
                          "/game:gameBehaviour.currentStateID"});
  ASSERT_EQ(trace.size(), 441u);
  const Json& playing = trace[299];
  EXPECT_EQ(playing[mirrored], false);
  EXPECT_EQ(playing[hitboxes], false);
  EXPECT_EQ(playing[guide], true);
  EXPECT_EQ(trace[311][open], true);
  EXPECT_EQ(trace[340][open], true);
  EXPECT_EQ(stored("option_left_handed"), intValue(2));
  // Escape closes the settings, not the pause.
  const Json& closed = trace[360];
  EXPECT_EQ(closed[open], false);
  EXPECT_EQ(closed[paused], true);
  EXPECT_EQ(closed["/game:gameBehaviour.currentStateID"], "pause");
  EXPECT_EQ(closed[mirrored], false);
  EXPECT_EQ(closed[hitboxes], false);
  EXPECT_EQ(closed[guide], true);
  const Json& resumed = trace[385];
  EXPECT_EQ(resumed[paused], false);
  EXPECT_EQ(resumed[mirrored], true);
  EXPECT_EQ(resumed[hitboxes], true);
  EXPECT_EQ(resumed[guide], false);
  // F3 with the settings showing: the hitboxes go at once and their button follows.
  EXPECT_EQ(trace[419][choiceOf("hitboxesButton")], "On");
  EXPECT_EQ(trace[422][choiceOf("hitboxesButton")], "Off");
  EXPECT_EQ(trace[422][hitboxes], false);
}

// The focus goes to every settings control and to nothing the open panel covers.
TEST(SettingsFocus, EveryControlAndNothingUnderThePanel) {
  const std::vector<std::string> expected = {
      "musicButton",    "soundButton",      "fullscreenButton", "pathGuideButton", "ghostButton",
      "hitboxesButton", "leftHandedButton", "frameCapButton",   "backButton"};
  for (const char* scene : {"settings", "level_1"}) {
    SCOPED_TRACE(scene);
    const auto owned = screenEngine(1024, 768);
    Engine& engine = *owned;
    ASSERT_TRUE(engine.scenes().loadScene(scene));
    engine.runFrame(1.0f / 64.0f);
    if (std::string(scene) != "settings") {
      GameObject* canvas = engine.find("Canvas");
      ASSERT_TRUE(canvas);
      for (const char* panel : {"pausePanel", "settingsPanel"}) {
        GameObject* o = canvas->findChild(panel);
        ASSERT_TRUE(o) << panel;
        o->setActive(true);
      }
    }
    engine.runFrame(1.0f / 64.0f);
    auto* focus = FocusNavigation::of(engine);
    ASSERT_TRUE(focus);
    std::vector<std::string> names;
    for (GameObject* b : focus->candidates())
      names.push_back(b->name());
    EXPECT_EQ(names, expected);
  }
}

// The gamepad alone: the pad's down moves through every control in turn and A presses it, the
// last one being the way back to the menu.
TEST(SettingsFocus, TheGamepadGoesThroughEveryControlAndBack) {
  const auto owned = screenEngine(1280, 800);
  Engine& engine = *owned;
  ASSERT_TRUE(engine.scenes().loadScene("settings"));
  engine.runFrame(1.0f / 64.0f);
  const auto tap = [&](const char* key) {
    engine.input().setKey(key, true);
    engine.runFrame(1.0f / 64.0f);
    engine.input().setKey(key, false);
    engine.runFrame(1.0f / 64.0f);
    engine.runFrame(1.0f / 64.0f);
  };
  for (int k = 0; k < 9; ++k) {
    tap("gamepad dpdown");
    tap("gamepad a");
  }
  for (int f = 0; f < 5; ++f)
    engine.runFrame(1.0f / 64.0f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "menu");
  PreferenceStore& prefs = engine.prefs();
  const struct {
    const char* key;
    int value;
  } stored[] = {{"music", 1},
                {"sound", 1},
                {"option_fullscreen", 2},
                {"option_path_guide", 2},
                {"option_ghost", 1},
                {"option_hitboxes", 2},
                {"option_left_handed", 2},
                {"option_frame_cap", -1}};
  for (const auto& s : stored)
    EXPECT_EQ(prefs.getInt(s.key), s.value) << s.key;
}

}  // namespace
