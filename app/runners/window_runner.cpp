/*
 * Opens the game window, plays a scene in it and turns the outcome into an exit code. The engine
 * gets its backends first, then the window, then sound, keys and the other parts, and the scene is
 * loaded last so that it starts with all of them in place. A recording or replay follows the same
 * path with its own seed, ads and store settings.
 */
#include "app/runners/window_runner.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "app/cli/start_scene.hpp"
#include "app/runners/window_options.hpp"
#include "app/scripts/window_script.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "backends/sdl/sdl_url_opener.hpp"
#include "game/controls/key_controls.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"

int openWindowAndRun(const WindowRunOptions& options) {
  EngineConfig config;
  config.headless = false;
  config.screen.width = options.width;
  config.screen.height = options.height;
  config.userAssetDirs = options.runtime.assetDirs;
  const bool scripted = options.record || options.replay;
  // Each launch plays differently (the car's chassis, the ads); headless runs keep --seed, and
  // so do recordings and replays, which must play the same as headless.
  Random::seed(scripted ? options.seed
                        : static_cast<std::uint64_t>(
                              std::chrono::system_clock::now().time_since_epoch().count()));
  // A copy, because a scripted run changes the ads and store settings while the options stay
  // const.
  RuntimeOptions runtime = options.runtime;
  if (scripted) {
    // An ad's overlay takes the pointer in the window only: a replay headless would differ.
    runtime.adsDisabled = true;
    // A store named by the caller is kept. Otherwise a scripted run must not depend on, or write
    // to, the player's own stored data.
    if (!runtime.storeFile) runtime.memoryStore = true;
  }
  Engine engine(gameRegistry(), config);
  installRuntime(engine, runtime);

  WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  // Asked only after installRuntime has set up the store. The command line can turn fullscreen on
  // but not off.
  window.fullscreen = options.fullscreen || storedFullscreen();
  window.vsync = options.vsync;
  std::string error;
  auto view = SdlWindow::open(engine, window, error);
  if (!view) {
    std::fprintf(stderr,
                 "No display to open the game window on (%s). Run it headless instead: parking "
                 "--headless --scene %s --frames 600 --screenshot shot.png\n",
                 error.c_str(), options.scene.c_str());
    return 2;
  }
  installAudioDevice(engine);
  installKeyControls(engine);
  installSdlUrlOpener(engine);
  installWindowOptions(engine, *view, options.frameCap);
  std::unique_ptr<WindowScript> script;
  if (scripted) {
    // The script is given the settings this run really uses, including the changed ads and store,
    // and not those first asked for.
    WindowRunOptions used = options;
    used.runtime = runtime;
    script = WindowScript::start(engine, *view, used);
    if (!script) return 2;
  }
  if (!loadStartScene(engine, options.scene)) return 2;
  view->run(options.frames);
  // A recording that cannot be finished ends the run here, before a screenshot is tried.
  if (script && !script->finish()) return 1;
  if (!options.screenshot.empty() && !view->saveScreenshot(options.screenshot, error)) {
    Log::error("--screenshot " + options.screenshot + ": " + error);
    return 1;
  }
  return 0;
}
