// The game in a browser page: the same engine, scenes, menus and window code as the desktop.
// The page (page.js) reads its address's parameters, mounts the record store's folder and
// fetches a replay script before this runs, then hands them over as arguments:
//   --scene NAME  --replay FILE  --fresh-store  --seed K  --dt S  --headless-frames N
// With --headless-frames the page draws nothing: the desktop's headless runner plays the replay
// for N frames back to back and the page is given its timing (the game's frame in WebAssembly).
// The browser calls each frame (emscripten_set_main_loop, on requestAnimationFrame); once a
// replay reaches its quit, the page is given the run's result.
#include <emscripten.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/cli/start_scene.hpp"
#include "app/runners/headless_runner.hpp"
#include "app/runners/run_limits.hpp"
#include "app/runners/runtime.hpp"
#include "app/runners/window_runner.hpp"
#include "app/scripts/window_script.hpp"
#include "app/web/page_result.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "backends/sdl/sdl_url_opener.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "backends/web/page_download.hpp"
#include "backends/web/synced_store.hpp"
#include "game/controls/key_controls.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"

namespace {

// Where the page mounts the IndexedDB-backed folder (page.js).
constexpr const char* kStoreFile = "/data/store.sqlite";

struct PageRun {
  WindowRunOptions options;
  long headlessFrames = 0;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<WindowScript> script;
  std::unique_ptr<PageResult> result;
};

PageRun* page = nullptr;
double drawingMs = 0.0;  // of the frame running

// A decimal number that is all of `text`, as the command line reads its numbers.
template <class T>
bool wholeNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The page's arguments; false (after a message) on one it does not know or a bad value.
bool readArguments(int argc, char** argv, WindowRunOptions& options, long& headlessFrames) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--fresh-store") {
      options.runtime.memoryStore = true;
      continue;
    }
    if (!value) return Log::error("page: " + arg + " needs a value"), false;
    ++i;
    if (arg == "--scene") {
      options.scene = value;
    } else if (arg == "--replay") {
      options.replay = value;
    } else if (arg == "--seed") {
      if (!wholeNumber(value, options.seed))
        return Log::error(std::string("page: seed ") + value), false;
    } else if (arg == "--headless-frames") {
      if (!wholeNumber(value, headlessFrames) || headlessFrames <= 0 ||
          headlessFrames > kMaxRunFrames)
        return Log::error(std::string("page: headless frames ") + value + " (1 to " +
                          std::to_string(kMaxRunFrames) + ")"),
               false;
    } else if (arg == "--dt") {
      if (!parseFrameDelta(value, &options.dt))
        return Log::error(std::string("page: dt ") + value + " (" +
                          std::to_string(kMinRunFrameDelta) + " to " +
                          std::to_string(kMaxRunFrameDelta) + ")"),
               false;
    } else {
      return Log::error("page: unknown argument " + arg), false;
    }
  }
  return true;
}

void tellPage(const char* event, const std::string& detail) {
  EM_ASM(
      {
        if (Module.parkingEvent) Module.parkingEvent(UTF8ToString($0), UTF8ToString($1));
      },
      event, detail.c_str());
}

void frame() {
  const double before = emscripten_get_now();
  drawingMs = 0.0;
  const bool going = page->window->step();
  if (going) {
    if (page->result)
      page->result->frameRan(*page->engine, emscripten_get_now() - before, drawingMs);
    if (page->engine->frameCount() == 1) tellPage("first-frame", "");
    return;
  }
  emscripten_cancel_main_loop();
  tellPage("quit", page->result ? page->result->json(*page->engine) : std::string());
}

int runHeadlessInPage(const WindowRunOptions& options, long frames) {
  HeadlessOptions headless;
  headless.scene = options.scene;
  headless.frames = frames;
  headless.dt = options.dt;
  headless.seed = options.seed;
  headless.inputFile = options.replay;
  headless.timingFile = "-";
  headless.runtime = options.runtime;
  headless.runtime.memoryStore = true;
  headless.runtime.adsDisabled = true;
  std::ostringstream out;
  const int status = runHeadless(headless, out);
  tellPage("quit", out.str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  page = new PageRun;      // lives as long as the page
  Log::setEchoInfo(true);  // the browser's console is the log
  WindowRunOptions& options = page->options;
  options.scene = "menu";
  if (!readArguments(argc, argv, options, page->headlessFrames))
    return tellPage("failed", "bad page address"), 2;
  if (page->headlessFrames > 0) return runHeadlessInPage(options, page->headlessFrames);
  const bool scripted = options.replay.has_value();
  // A replay plays as a headless run does: its seed, no ads, a fresh store unless one is kept.
  Random::seed(scripted ? options.seed
                        : static_cast<std::uint64_t>(
                              std::chrono::system_clock::now().time_since_epoch().count()));
  RuntimeOptions& runtime = options.runtime;
  if (scripted) runtime.adsDisabled = true;
  const bool keepRecords = !runtime.memoryStore;
  runtime.memoryStore = true;  // the kept store is set below, synced to IndexedDB

  EngineConfig config;
  config.headless = false;
  page->engine = std::make_unique<Engine>(gameRegistry(), config);
  Engine& engine = *page->engine;
  installRuntime(engine, runtime);
  if (keepRecords)
    engine.prefs().setBackend(syncedAfterWrites(openSqlitePreferenceBackend(kStoreFile)));

  setenv("SDL_VIDEODRIVER", "emscripten", 1);
  WindowOptions window;
  std::string error;
  page->window = SdlWindow::open(engine, window, error);
  if (!page->window) return tellPage("failed", "no canvas to draw on: " + error), 2;
  // The drawing is timed apart, so the page can tell the game's own frame from it.
  engine.onRender = [draw = engine.onRender] {
    const double before = emscripten_get_now();
    draw();
    drawingMs += emscripten_get_now() - before;
  };
  installAudioDevice(engine);
  installKeyControls(engine);
  installSdlUrlOpener(engine);
  page->window->setScreenshotSaved([](const std::filesystem::path& file) { offerDownload(file); });
  if (scripted) {
    page->script = WindowScript::start(engine, *page->window, options);
    if (!page->script) return tellPage("failed", "the replay script cannot be read"), 2;
  }
  if (!loadStartScene(engine, options.scene))
    return tellPage("failed", "no scene " + options.scene), 2;
  // Only a replay's run is reported, at its quit.
  if (options.replay) page->result = std::make_unique<PageResult>(options.scene);
  tellPage("started", options.scene);
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
