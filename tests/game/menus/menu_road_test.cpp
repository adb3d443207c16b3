// The road of a level as a player takes it, played by the game binary's headless runner on the
// shipped scenes with input scripts that press the named buttons: menu, level selection,
// loading, the level, its end panels and back; the music and sound toggles; Escape and Enter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/util/format.hpp"
#include "tests/support/headless_run.hpp"
#include "tests/support/store_scene.hpp"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Objects that tell the scenes apart.
const std::string kMenu = "/Canvas/menuButtons";
const std::string kSelect = "/carousel";
const std::string kLoading = "/indicator";
// A key is an object's path, optionally followed by a colon, a component and one of its fields.
// The tests take null for a plain path as the object not being in the scene.
const std::string kLevel = "/game:levelProgressBehaviour.levelNumber";
const std::string kLoader = "/LevelManager";
const std::string kState = "/game:gameBehaviour.currentStateID";
const std::string kButtons = "/Canvas/scrollView/content/level_";

// A file that cannot be opened gives an empty string rather than an error, so a wrong path ends up
// as a script with no input.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A level's solution without its closing quit, so that a script can go on after the win.
std::string solution(int level) {
  std::istringstream in(readFile(fs::path(PARKING_ASSET_DIR) / "solutions" /
                                 ("level_" + std::to_string(level) + ".txt")));
  std::string out;
  // getline drops the line end and one is put back after each kept line, so the press a test
  // appends starts on a line of its own even if the file ends without one. A line is dropped if it
  // holds "quit" anywhere.
  for (std::string line; std::getline(in, line);)
    if (line.find("quit") == std::string::npos) out += line + "\n";
  return out;
}

// Which scene a trace line shows: "menu", "level_select", "loading", "level_N" or "".
std::string sceneOf(const Json& line) {
  if (!line.value(kMenu, Json()).is_null()) return "menu";
  if (!line.value(kSelect, Json()).is_null()) return "level_select";
  if (!line.value(kLoading, Json()).is_null()) return "loading";
  if (line.value(kLevel, Json()).is_number())
    return "level_" + std::to_string(line[kLevel].get<int>());
  return "";
}

class MenuRoad : public ::testing::Test {
 protected:
  // All runs of one test share this store: a second run() starts the game again on what the first
  // one saved.
  fs::path store() const { return folder_.path() / "store.sqlite"; }

  std::vector<Json> run(const std::string& scene, int frames, const std::string& script,
                        std::vector<std::string> trace = {}) {
    trace.insert(trace.end(), {kMenu, kSelect, kLoading, kLevel, kLoader});
    return runTracedScene(folder_.path(), store(), scene, frames, script, trace);
  }
  // The scenes the trace passes through, each once in order.
  static std::vector<std::string> road(const std::vector<Json>& trace) {
    std::vector<std::string> out;
    // Index f is frame f, as a run of 200 frames gives 201 entries. Equal neighbours are merged,
    // so a scene is listed twice only if something else lies between. Frames with no known scene
    // would add an empty entry, so a test that compares the whole road also fails on such a gap.
    for (std::size_t f = 1; f < trace.size(); ++f) {
      const std::string s = sceneOf(trace[f]);
      if (out.empty() || out.back() != s) out.push_back(s);
    }
    return out;
  }
  // Gives -1 if the scene does not come at or after the given frame.
  static int firstFrameOf(const std::vector<Json>& trace, const std::string& scene, int from = 1) {
    for (std::size_t f = static_cast<std::size_t>(from); f < trace.size(); ++f)
      if (sceneOf(trace[f]) == scene) return static_cast<int>(f);
    return -1;
  }

  TempFolder folder_;
};

TEST_F(MenuRoad, PlayOpensTheSelectionWhereOnlyLevelOneIsOpenAndItLoadsThroughLoading) {
  const auto trace = run(
      "menu", 200,
      "5 press /Canvas/menuButtons/playButton\n"
      "60 press /Canvas/scrollView/content/level_2\n"
      "90 press /Canvas/scrollView/content/level_1\n",
      {kButtons + "1/Text:Text.text", kButtons + "1/star_0:GameObject.active",
       kButtons + "1:selectButtonBehaviour._blocked", kButtons + "2:selectButtonBehaviour._blocked",
       kButtons + "2/Text:GameObject.active", kButtons + "2/star_0:GameObject.active",
       kButtons + "2:Image.sprite", kLoader + ":LevelManager._activationProgress"});
  // Fatal, because the fixed indices below would otherwise run past the end of a short trace.
  ASSERT_EQ(trace.size(), 201u);
  EXPECT_EQ(road(trace),
            (std::vector<std::string>{"menu", "loading", "level_select", "loading", "level_1"}));
  // The last frame before the press on level 2: the selection is up after the press on Play at
  // frame 5, and nothing on it has been touched yet.
  const Json& select = trace[59];
  EXPECT_EQ(select[kButtons + "1/Text:Text.text"], "--/--");
  EXPECT_EQ(select[kButtons + "1/star_0:GameObject.active"], true);
  EXPECT_EQ(select[kButtons + "1:selectButtonBehaviour._blocked"], false);
  EXPECT_EQ(select[kButtons + "2:selectButtonBehaviour._blocked"], true);
  EXPECT_EQ(select[kButtons + "2:Image.sprite"], "level_tile_locked");
  EXPECT_EQ(select[kButtons + "2/Text:GameObject.active"], false);
  EXPECT_EQ(select[kButtons + "2/star_0:GameObject.active"], false);
  // The locked level's press did nothing: still on the selection until level 1 is pressed.
  EXPECT_EQ(firstFrameOf(trace, "loading", 60), firstFrameOf(trace, "loading", 91));

  const int loading = firstFrameOf(trace, "loading", 91);
  const int level = firstFrameOf(trace, "level_1");
  // The two searches compared above would also agree on -1 if no loading scene came, so this check
  // is what proves that one did.
  ASSERT_GT(loading, 0);
  EXPECT_GE(level - loading, 1) << "the loading scene is up for at least a frame";
  EXPECT_FLOAT_EQ(trace[level][kLoader + ":LevelManager._activationProgress"].get<float>(), 0.9f);
  // The loader's own object is there from the first press on and outlives both changes.
  for (std::size_t f = 6; f < trace.size(); ++f)
    ASSERT_FALSE(trace[f][kLoader].is_null()) << "frame " << f;
  // Frame 4 is still before the first press, at frame 5: the loader is not part of the menu scene
  // as it starts.
  EXPECT_TRUE(trace[4][kLoader].is_null());
}

TEST_F(MenuRoad, AWinLeadsOnToTheNextLevelAndBackToTheMenuWithTheRecordShown) {
  // Script times count from the start of the run, so the added press at frame 760 has to come
  // after the solution's last input and once the win panel is up.
  auto trace =
      run("level_1", 900, solution(1) + "760 press /Canvas/winPanel/nextButton\n", {kState});
  EXPECT_EQ(road(trace), (std::vector<std::string>{"level_1", "loading", "level_2"}));
  EXPECT_EQ(trace[900][kState], "ready");

  const std::string time = kButtons + "1/Text:Text.text";
  // Level 1 is won again on the same store, this time leaving by the menu and pressing Play there,
  // so that the selection shows what the wins left behind.
  trace =
      run("level_1", 1000,
          solution(1) +
              "760 press /Canvas/winPanel/menuButton\n"
              "800 press /Canvas/menuButtons/playButton\n",
          {time, kButtons + "1/star_3:GameObject.active", kButtons + "1/star_0:GameObject.active",
           kButtons + "2:selectButtonBehaviour._blocked", kButtons + "2/star_0:GameObject.active"});
  EXPECT_EQ(road(trace),
            (std::vector<std::string>{"level_1", "loading", "menu", "loading", "level_select"}));
  const auto best = storedIn(store(), "level_1_time");
  ASSERT_TRUE(best && std::holds_alternative<float>(*best));
  const Json& shown = trace[1000];
  EXPECT_EQ(shown[time], formatNumber(std::get<float>(*best), "0.0s"));
  EXPECT_EQ(storedIn(store(), "level_1_stars"), PreferenceValue(std::int32_t{3}));
  EXPECT_EQ(shown[kButtons + "1/star_3:GameObject.active"], true);
  EXPECT_EQ(shown[kButtons + "1/star_0:GameObject.active"], false);
  EXPECT_EQ(shown[kButtons + "2:selectButtonBehaviour._blocked"], false);
  // Level 2 is open but not yet won, so it shows star_0; while it was locked that object was
  // hidden too.
  EXPECT_EQ(shown[kButtons + "2/star_0:GameObject.active"], true);
}

TEST_F(MenuRoad, RetryAfterACrashStartsTheLevelAgainFromItsStart) {
  const std::string crash = readFile(fs::path(PARKING_TEST_DATA_DIR) / "level_1_crash.txt");
  const auto trace = run("level_1", 1400, crash + "1000 press /Canvas/losePanel/retryButton\n",
                         {kState, "/car", "/game:statsBehaviour._startingTime",
                          "/Canvas/losePanel:GameObject.active"});
  // The search stops before frame 1000, where Retry is pressed, so a loss found here belongs to
  // the first attempt.
  int lost = -1;
  for (std::size_t f = 1; f < 1000 && lost < 0; ++f)
    if (trace[f][kState] == "lose") lost = static_cast<int>(f);
  ASSERT_GT(lost, 0) << "the crash script loses";
  // Without this, the later comparison of the poses would also pass for a car that never moved.
  EXPECT_NE(trace[999]["/car"], trace[1]["/car"]);
  // level_1 is listed twice because the loading scene lies between; a reset in place would be
  // merged into a single entry.
  EXPECT_EQ(road(trace), (std::vector<std::string>{"level_1", "loading", "level_1"}));
  const Json& again = trace[1400];
  EXPECT_EQ(again["/car"], trace[1]["/car"]) << "the car is back at its start pose";
  EXPECT_EQ(again[kState], "ready");
  EXPECT_EQ(again["/game:statsBehaviour._startingTime"], 0.0);
  EXPECT_EQ(again["/Canvas/losePanel:GameObject.active"], false);
}

TEST_F(MenuRoad, MusicOffStopsAtTheNextStepAndStaysOffAndSoundSwitchesTheListener) {
  const std::string playing = "/music:MusicBehaviour.playing";
  const std::string volume = "/Canvas/toggles/soundButton:soundButtonIconBehaviour.volume";
  const std::string icon = "/Canvas/toggles/musicButton/icon:Image.sprite";
  auto trace = run("menu", 40,
                   "10 press /Canvas/toggles/musicButton\n"
                   "20 press /Canvas/toggles/soundButton\n"
                   "30 press /Canvas/toggles/soundButton\n",
                   {playing, volume, icon});
  EXPECT_EQ(trace[9][playing], true);
  EXPECT_EQ(trace[9][icon], "icon_music_on");
  // The press lands in frame 10; the next physics step (0.02 s, frames are 1/64 s) stops it.
  EXPECT_EQ(trace[10][icon], "icon_music_off");
  // A physics step is longer than a frame (0.02 s against 0.015625 s), so a frame can pass without
  // one. That is why the icon is checked in the frame of the press and the player one frame later.
  EXPECT_EQ(trace[11][playing], false);
  EXPECT_EQ(trace[19][volume], 1.0);
  EXPECT_EQ(trace[20][volume], 0.0);
  EXPECT_EQ(trace[30][volume], 1.0);
  EXPECT_EQ(storedIn(store(), "music"), PreferenceValue(std::int32_t{1}));

  // The game started again: the music stays off, in the menu and in a level.
  for (const auto& [scene, player] :
       {std::pair{"menu", playing}, std::pair{"level_1", "/Canvas" + playing}}) {
    // The script is empty, so the setting can come from the store alone. Each frame is checked
    // because even a short start of the music before it is stopped would be wrong.
    trace = run(scene, 20, "", {player});
    for (std::size_t f = 1; f < trace.size(); ++f)
      ASSERT_EQ(trace[f][player], false) << scene << " frame " << f;
  }
}

TEST_F(MenuRoad, EscapePausesAndResumesAndPanelsKeepTheControlsFromBeingPressed) {
  const std::string gear = "/Canvas/controls/baseicGearStick:basicGearBehaviour.gearFlag";
  const std::string paused = "/Canvas/pausePanel:GameObject.active";
  // The panel is checked two frames after each key or press that opens or closes it. The third
  // Escape, at frame 360, opens it again so that the Resume button has something to close.
  const auto trace = run("level_1", 520,
                         "5 key return down\n6 key return up\n"
                         "300 key escape down\n301 key escape up\n"
                         "320 press /Canvas/controls/baseicGearStick\n"
                         "340 key escape down\n341 key escape up\n"
                         "360 key escape down\n361 key escape up\n"
                         "380 press /Canvas/pausePanel/resumeButton\n",
                         {kState, gear, paused});
  EXPECT_EQ(trace[10][kState], "countdown") << "Enter pressed Ready";
  EXPECT_EQ(trace[299][paused], false);
  EXPECT_EQ(trace[302][paused], true);
  EXPECT_EQ(trace[302][kState], "pause");
  // The press at frame 320 aims at the gear while the pause panel is open, so the gear must still
  // have its value from before the pause.
  EXPECT_EQ(trace[330][gear], trace[299][gear]) << "the gear under the pause panel kept still";
  EXPECT_EQ(trace[342][paused], false) << "Escape again resumes";
  EXPECT_EQ(trace[342][kState], "idle");
  EXPECT_EQ(trace[362][paused], true);
  EXPECT_EQ(trace[382][paused], false) << "and so does Resume";
  EXPECT_EQ(trace[382][kState], "idle");
}

TEST_F(MenuRoad, TheEndPanelsCoverTheControls) {
  const std::string gear = "/Canvas/controls/baseicGearStick:basicGearBehaviour.gearFlag";
  const std::string crash = readFile(fs::path(PARKING_TEST_DATA_DIR) / "level_1_crash.txt");
  const auto trace = run("level_1", 1000, crash + "950 press /Canvas/controls/baseicGearStick\n",
                         {gear, "/Canvas/losePanel:GameObject.active"});
  // Fatal, since an unmoved gear proves nothing unless the panel was already up before the press
  // at frame 950.
  ASSERT_EQ(trace[940]["/Canvas/losePanel:GameObject.active"], true);
  EXPECT_EQ(trace[990][gear], trace[940][gear]);
}

}  // namespace
