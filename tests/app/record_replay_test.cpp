// Recording the player's input in the window and playing it back: a win recorded through the
// window's real input path (SDL events into SdlInput, the key controls, the window's own frame
// loop under SDL's offscreen video driver) replays headless through the game binary, with the
// command the recording ends with, and wins on the same frame; --replay plays a script in the
// window frame for frame as the headless runner does, whatever the player presses meanwhile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "app/runners/window_runner.hpp"
#include "app/scripts/input_script.hpp"
#include "app/scripts/script_keys.hpp"
#include "app/scripts/window_script.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "backends/sdl/sdl_include.hpp"
#include "backends/sdl/sdl_input.hpp"
#include "backends/sdl/window_input_listener.hpp"
#include "game/controls/key_controls.hpp"
#include "game/flow/game_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/util/random.hpp"
#include "tests/support/headless_run.hpp"
#include "tests/support/store_scene.hpp"

namespace fs = std::filesystem;

namespace {

constexpr float kDelta = 1.0f / 64.0f;  // the shipped solutions' frame delta
const char* const kState = "/game:gameBehaviour.currentStateID";

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool won(Engine& engine) {
  const auto games = engine.findAll<gameBehaviour>();
  return !games.empty() && games.front()->currentStateID() == GameStates::win;
}

// A game window on SDL's offscreen video driver, set up as `parking --record` or `--replay`
// sets one up: the given seed, a fresh store, no ads, the key controls, then the window script.
struct ScriptedWindow {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<WindowScript> script;

  bool open(const WindowRunOptions& options, std::string* error) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Random::seed(options.seed);
    EngineConfig config;
    config.headless = false;
    config.screen = {options.width, options.height, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
    RuntimeOptions runtime;
    runtime.memoryStore = true;
    runtime.adsDisabled = true;
    installRuntime(*engine, runtime);
    WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.vsync = false;
    window = SdlWindow::open(*engine, w, *error);
    if (!window) return false;
    installKeyControls(*engine);
    script = WindowScript::start(*engine, *window, options);
    if (!script) return (*error = "the window script did not start"), false;
    window->setFixedFrameDelta(options.dt, false);  // as fast as it goes: the frames are the same
    return engine->scenes().loadScene(options.scene) || ((*error = "no scene"), false);
  }
  ~ScriptedWindow() {
    script.reset();
    window.reset();
    engine.reset();
    ::unsetenv("SDL_VIDEODRIVER");
  }
  // The engine's screen point of an object's centre in SDL's window coordinates (y down).
  std::pair<int, int> sdlPointOf(const char* name) const {
    const Vec2 c = PointerSystem::centreOf(*engine->find(name));
    return {static_cast<int>(c.x), engine->screen().height - static_cast<int>(c.y)};
  }
};

void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = code;
  SDL_PushEvent(&e);
}

void pushTrigger(int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  e.caxis.value = static_cast<Sint16>(value);
  SDL_PushEvent(&e);
}

// The headless command a recording ends with, without the program, --headless and --input.
std::string replayArguments(const std::string& recording) {
  const std::string lead = "parking --headless ";
  const auto at = recording.rfind(lead);
  if (at == std::string::npos) return "";
  std::string command = recording.substr(at + lead.size());
  command = command.substr(0, command.find('\n'));
  return command.substr(0, command.rfind(" --input "));
}

int firstWin(const HeadlessTrace& run) {
  for (std::size_t f = 1; f < run.frames.size(); ++f)
    if (run.frames[f][kState] == "win") return static_cast<int>(f);
  return -1;
}

TEST(RecordReplay, AWinRecordedInTheWindowReplaysHeadlessAndWinsOnTheSameFrame) {
  TempFolder folder;
  const fs::path file = folder.path() / "recorded.txt";
  WindowRunOptions options;
  options.scene = "level_1";
  options.dt = kDelta;
  options.seed = 7;
  options.record = file;
  int windowWin = -1;
  {
    ScriptedWindow w;
    std::string error;
    ASSERT_TRUE(w.open(options, &error)) << error;
    // Level_1 straight in, played as a player would: the mouse presses Ready, Up drives, the
    // gamepad's left trigger brakes half-way, then everything lets go and the car parks.
    std::pair<int, int> ready;
    for (int frame = 1; frame <= 700 && windowWin < 0; ++frame) {
      if (frame == 5) ready = w.sdlPointOf("readyButton");  // laid out by now
      if (frame == 5) pushMouse(SDL_MOUSEBUTTONDOWN, ready.first, ready.second);
      if (frame == 6) pushMouse(SDL_MOUSEBUTTONUP, ready.first, ready.second);
      if (frame == 200) pushKey(SDL_KEYDOWN, SDLK_UP);
      if (frame == 290) pushKey(SDL_KEYUP, SDLK_UP);
      if (frame == 290) pushTrigger(16000);
      if (frame == 330) pushTrigger(32767);
      if (frame == 350) pushTrigger(0);
      w.window->run(1);
      ASSERT_EQ(w.engine->frameCount(), frame);
      if (won(*w.engine)) windowWin = frame;
    }
    ASSERT_GT(windowWin, 0) << "the recorded drive should win level_1";
    w.window->run(3);  // a few frames past the win, as a player closes the window later
    ASSERT_TRUE(w.script->finish());
  }

  const std::string recording = readFile(file);
  const ParsedScript parsed = parseInputScript(file.string(), recording);
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  for (const char* line :
       {"5 pointer down", "6 pointer up", "200 key Up down", "290 key Up up",
        "290 axis Vertical -0.48", "330 axis Vertical -1", "350 axis Vertical release"})
    EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;
  EXPECT_NE(recording.find("\n" + std::to_string(windowWin + 4) + " quit\n"), std::string::npos)
      << recording;

  const std::string arguments = replayArguments(recording);
  ASSERT_NE(arguments.find("--dt 0.015625 --seed 7 --fresh-store"), std::string::npos) << arguments;
  const HeadlessTrace replay =
      runHeadlessBinary(folder.path(), arguments + " --trace " + kState, recording);
  ASSERT_TRUE(replay.exitedCleanly) << replay.stderrText;
  EXPECT_EQ(replay.frames.size(), static_cast<std::size_t>(windowWin) + 4)
      << "the replay stops where the recording did";
  EXPECT_EQ(firstWin(replay), windowWin);
}

TEST(RecordReplay, TheWindowReplaysASolutionFrameForFrameAndIgnoresThePlayer) {
  TempFolder folder;
  const fs::path solution = fs::path(PARKING_ASSET_DIR) / "solutions" / "level_3.txt";
  WindowRunOptions options;
  options.scene = "level_3";
  options.dt = kDelta;
  options.seed = 7;
  options.replay = solution;
  int windowWin = -1;
  float dpi = 0.0f;
  {
    ScriptedWindow w;
    std::string error;
    ASSERT_TRUE(w.open(options, &error)) << error;
    dpi = w.engine->screen().dpi;
    for (int frame = 1; frame <= 3000 && windowWin < 0 && !w.engine->quitRequested(); ++frame) {
      // Escape would pause the level and Down would brake: a replay takes no orders.
      if (frame == 300) pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
      if (frame == 400) pushKey(SDL_KEYDOWN, SDLK_DOWN);
      w.window->run(1);
      if (won(*w.engine)) windowWin = static_cast<int>(w.engine->frameCount());
    }
  }
  ASSERT_GT(windowWin, 0);
  const HeadlessTrace headless =
      runHeadlessBinary(folder.path(),
                        "--scene level_3 --size 1280x720 --dpi " + std::to_string(dpi) +
                            " --dt 0.015625 --seed 7 --fresh-store --no-ads --frames 3000 "
                            "--trace " +
                            kState,
                        readFile(solution));
  ASSERT_TRUE(headless.exitedCleanly) << headless.stderrText;
  EXPECT_EQ(firstWin(headless), windowWin);
}

// A script without a quit hands the window back to the player once it has played out.
TEST(RecordReplay, OnceTheScriptHasPlayedOutThePlayerTakesOver) {
  TempFolder folder;
  const fs::path script = folder.path() / "ready.txt";
  std::ofstream(script) << "5 press /Canvas/readyButton\n";
  WindowRunOptions options;
  options.scene = "level_1";
  options.dt = kDelta;
  options.replay = script;
  ScriptedWindow w;
  std::string error;
  ASSERT_TRUE(w.open(options, &error)) << error;
  pushKey(SDL_KEYDOWN, SDLK_g);  // during the replay: not the player's turn yet
  w.window->run(4);
  EXPECT_FALSE(w.engine->input().key("g"));
  w.window->run(300);  // past the script's last line and the count-down
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  w.window->run(2);
  EXPECT_TRUE(w.engine->input().key("escape"));
  w.window->run(30);
  EXPECT_EQ(w.engine->clock().timeScale(), 0.0f) << "Escape paused the level";
}

// A script that cannot be read, or a recording that cannot be written, stops the window before
// its first frame, with the reason.
TEST(RecordReplay, AScriptThatCannotBeUsedStopsTheWindowRun) {
  TempFolder folder;
  const fs::path bad = folder.path() / "bad.txt";
  std::ofstream(bad) << "1 key Shift down\n";
  const struct {
    std::optional<fs::path> record, replay;
  } cases[] = {{folder.path() / "no" / "such" / "folder.txt", std::nullopt},
               {std::nullopt, folder.path() / "missing.txt"},
               {std::nullopt, bad},
               {std::nullopt, fs::path("/dev/zero")}};
  for (const auto& c : cases) {
    WindowRunOptions options;
    options.scene = "demo";
    options.record = c.record;
    options.replay = c.replay;
    SCOPED_TRACE((c.record ? *c.record : *c.replay).string());
    ScriptedWindow w;
    std::string error;
    EXPECT_FALSE(w.open(options, &error));
    EXPECT_EQ(error, "the window script did not start");
  }
}

struct KeyCatcher : WindowInputListener {
  std::vector<std::string> keys;
  void pointer(int, PointerPhase, float, float) override {}
  void key(std::string_view name, bool down) override {
    if (down) keys.emplace_back(name);
  }
  void axis(std::string_view, std::optional<float>) override {}
};

// Whatever key or gamepad button the window hands the game, a recording can write it down and
// a script reads it back as the same key.
TEST(RecordReplay, EveryKeyTheWindowReportsHasAScriptName) {
  Engine engine(gameRegistry());
  SdlInput input(engine);
  KeyCatcher catcher;
  input.setListener(&catcher);
  SDL_Event e{};
  // Every key code there is: the characters' own, and the rest made from their scan codes.
  std::vector<SDL_Keycode> codes;
  for (int c = 0; c < 128; ++c)
    codes.push_back(c);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    codes.push_back(SDL_SCANCODE_TO_KEYCODE(scancode));
  for (const SDL_Keycode code : codes) {
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    input.handle(e, 1.0f);
  }
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    input.handle(e, 1.0f);
  }
  ASSERT_GT(catcher.keys.size(), 20u);
  for (const std::string& key : catcher.keys) {
    SCOPED_TRACE(key);
    const auto script = scriptKeyName(key);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->find(' '), std::string::npos) << *script;
    EXPECT_EQ(engineKeyName(*script), key);
    const ParsedScript parsed = parseInputScript("k", "1 key " + *script + " down\n");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    EXPECT_EQ(parsed.events.front().args[0], key);
  }
}

// The lines a recording writes, and the mistakes a hand-edited one may hold.
TEST(RecordReplay, ScriptsTakeFingersAndReleasedSticks) {
  const struct {
    const char* line;
    const char* error;  // "" when the line is fine
  } cases[] = {
      {"3 pointer down 12.5 700.25", ""},
      {"3 pointer drag 12.5 700.25 2", ""},
      {"3 pointer up 1 2 99", ""},
      {"3 pointer up 1 2 100", "k:1: expected pointer down|drag|up X Y [ID]"},
      {"3 pointer up 1 2 -1", "k:1: expected pointer down|drag|up X Y [ID]"},
      {"3 pointer up 1 2 two", "k:1: expected pointer down|drag|up X Y [ID]"},
      {"3 axis Vertical release", ""},
      {"3 axis Vertical -0.48828125", ""},
      {"3 axis Vertical loose", "k:1: axis value must be a number or release, got \"loose\""},
      {"3 key PageDown down", ""},
      {"3 key gamepad_dp_up up", ""},
      {"3 key Shift down", "k:1: unknown key \"Shift\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedScript parsed = parseInputScript("k", std::string(c.line) + "\n");
    if (!*c.error) {
      EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    } else {
      ASSERT_EQ(parsed.errors.size(), 1u);
      EXPECT_EQ(parsed.errors.front().rfind(c.error, 0), 0u) << parsed.errors.front();
    }
  }
}

}  // namespace
