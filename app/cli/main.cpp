// The game binary: opens the game, or runs a scene headless, or checks scene files.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/log_file.hpp"
#include "app/level_checks/check_level.hpp"
#include "app/runners/headless_runner.hpp"
#include "app/runners/runtime.hpp"
#include "app/runners/window_runner.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"

namespace {

// The software renderer cannot draw larger screens.
constexpr int kMaxScreenSide = 4096;

constexpr const char* kUsage =
    R"(usage:
  parking [--scene NAME|FILE.json] [--store FILE] [--no-ads] [--size WxH] [--fullscreen]
          [--no-vsync] [--open-log FILE] [--frame-cap 30|60|display] [--frames N]
          [--screenshot FILE] [--record FILE | --replay FILE] [--dt S] [--seed K]
      open the game window (the start scene is "menu" unless NAME is given); F12 saves a
      screenshot; --frames and --screenshot stop after N frames and save the last one;
      --frame-cap holds this run to that rate instead of the stored setting
      --record FILE  write the player's pointer, key and gamepad input into FILE as an input
                    script, on the frames it reached the game; the run steps by --dt (default
                    1/60) from --seed, without ads and on a fresh store unless --store is
                    given, so the script replays exactly (the file ends with the command)
      --replay FILE  play an input script in the window instead of the player's input, on the
                    same terms, to watch a recorded run or a level's solution; once it has
                    played out (without a quit) the player takes over
      play with the mouse or touch on the on-screen controls, or with keys: Up/W throttle,
      Down/S brake, Left/Right or A/D steer, G gear; arrows/Tab move between buttons, Enter
      presses, Escape goes back or pauses; a gamepad's triggers or left stick drive and steer,
      Y changes gear, A presses, B goes back, the shoulders step the level carousel
  parking --headless --scene NAME|FILE.json --frames N [--dt S] [--seed K] [--store FILE]
          [--input FILE] [--trace LIST] [--size WxH] [--dpi D] [--no-ads] [--screenshot FILE]
          [--open-log FILE] [--timing FILE]
      run N frames with no window or sound (downloads do run); print the trace as JSON lines
      --screenshot FILE  draw the last frame offscreen into a PNG file
      --timing FILE  after the run, write one JSON object: the start scene's load time, each
                    frame's cost (mean, median, 99th percentile, worst) and the scene's
                    tear-down time; "-" writes it after the trace on standard output
      --dt S        frame delta in seconds (default 1/60)
      --seed K      random seed (default 0)
      --store FILE  the record store (default: the user's data directory)
      --input FILE  script, one event a line: FRAME VERB ARGS
                    verbs: axis NAME VALUE|release | key KEY down|up |
                           pointer down|drag|up X Y [FINGER] | press PATH | hold PATH |
                           release PATH | call PATH:KIND.OPERATION [ARG] | timescale VALUE |
                           quit
                    keys (any case): Up Down Left Right Space Escape Return Backspace Tab
                    PageUp PageDown LeftShift RightShift, a letter or digit, F1..F12,
                    GamepadA B X Y LeftShoulder RightShoulder DpUp DpDown DpLeft DpRight
                    Start; keys and axes (a stick held) drive the on-screen controls as the
                    window's keys and gamepad do
      --trace LIST  comma-separated PATH or PATH:KIND.FIELD items, e.g.
                    /car,/car:forcesBehaviour._speed; PATH:Transform.drawn is where the
                    object is drawn (between physics steps, not where it is)
      --size WxH    screen (or window) size in pixels, at most 4096x4096 (default 1280x720)
      --dpi D       screen density in dots per inch (default 160; the window uses the display's)
      --open-log FILE  append each address the game opens in the browser as a line (headless
                    runs never start a browser; they log the address)
  parking [--assets DIR] --check-scene FILE...
      validate scene files; exit 2 with one message per problem
  parking [--assets DIR] --check-level NAME...
      a level designer's check of each level: the scene validates, its solution
      (solutions/NAME.txt in an --assets folder or the game's) wins it in its best slot, and
      no wall, slot, parked car or start pose lies under an on-screen control at 16:9, 16:10,
      4:3 and 21:9, in either hand's layout; one line per failure, exit 1 when there is any
  parking --help
options for every mode:
  --scene NAME|FILE.json  a scene name (looked up in the --assets folders, then the game's
                folder) or the path of a scene file anywhere
  --assets DIR  a folder of your own searched first for scenes/, prefabs/, sprites/ and
                sounds/ (may be given more than once)
  --verbose     show information lines on the console too (errors are always shown)
  --log FILE    write every log line, of every level, to FILE
  --fresh-store an empty record store in memory instead of a file
)";

struct Args {
  std::vector<std::string> items;
  std::size_t at = 0;
  bool more() const { return at < items.size(); }
  const std::string& next() { return items[at++]; }
};

int usageError(const std::string& what) {
  Log::error(what);
  std::fprintf(stderr, "run `parking --help` for the usage\n");
  return 2;
}

template <class T>
bool parseNumber(const std::string& text, T* out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool parseFloat(const std::string& text, float* out) {
  char* end = nullptr;
  *out = std::strtof(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const std::string item = text.substr(start, comma - start);
    if (!item.empty()) out.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

int checkScenes(const std::vector<std::string>& files, const RuntimeOptions& runtime) {
  if (files.empty()) return usageError("--check-scene needs at least one file");
  EngineConfig config;
  config.userAssetDirs = runtime.assetDirs;
  Engine engine(gameRegistry(), config);
  int problems = 0;
  for (const auto& file : files) {
    for (const auto& message : engine.scenes().checkFile(file)) {
      std::fprintf(stderr, "%s\n", message.c_str());
      ++problems;
    }
  }
  return problems == 0 ? 0 : 2;
}

int run(int argc, char** argv, LogFile& logFile) {
  Args args;
  for (int i = 1; i < argc; ++i)
    args.items.emplace_back(argv[i]);

  HeadlessOptions headless;
  WindowRunOptions window;
  bool runHeadlessMode = false;
  bool framesGiven = false;
  std::vector<std::string> checkFiles;
  bool checking = false;
  std::vector<std::string> checkLevels;
  bool checkingLevels = false;
  bool verbose = false;

  while (args.more()) {
    const std::string arg = args.next();
    auto value = [&](const char* flag) -> const std::string* {
      if (!args.more()) return nullptr;
      (void)flag;
      return &args.next();
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--headless") {
      runHeadlessMode = true;
    } else if (arg == "--check-scene") {
      checking = true;
      while (args.more())
        checkFiles.push_back(args.next());
    } else if (arg == "--check-level") {
      checkingLevels = true;
      while (args.more())
        checkLevels.push_back(args.next());
    } else if (arg == "--fresh-store") {
      headless.runtime.memoryStore = true;
    } else if (arg == "--record" || arg == "--replay") {
      const std::string* v = value(arg.c_str());
      if (!v) return usageError(arg + " needs a file");
      if (window.record || window.replay)
        return usageError("--record and --replay are one each, and not together");
      (arg == "--record" ? window.record : window.replay) = *v;
    } else if (arg == "--fullscreen") {
      window.fullscreen = true;
    } else if (arg == "--no-vsync") {
      window.vsync = false;
    } else if (arg == "--frame-cap") {
      const std::string* v = value(arg.c_str());
      if (!v || (*v != "30" && *v != "60" && *v != "display"))
        return usageError("--frame-cap expects 30, 60 or display");
      window.frameCap = *v == "display" ? 0 : std::stoi(*v);
    } else if (arg == "--no-ads") {
      headless.runtime.adsDisabled = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--scene" || arg == "--frames" || arg == "--dt" || arg == "--seed" ||
               arg == "--store" || arg == "--input" || arg == "--trace" || arg == "--size" ||
               arg == "--screenshot" || arg == "--assets" || arg == "--log" || arg == "--dpi" ||
               arg == "--open-log" || arg == "--timing") {
      const std::string* v = value(arg.c_str());
      if (!v) return usageError(arg + " needs a value");
      if (arg == "--scene") {
        headless.scene = *v;
      } else if (arg == "--frames") {
        if (!parseNumber(*v, &headless.frames) || headless.frames < 0)
          return usageError("--frames expects a whole number of 0 or more, got \"" + *v + "\"");
        framesGiven = true;
      } else if (arg == "--dt") {
        if (!parseFloat(*v, &headless.dt) || !(headless.dt > 0.0f))
          return usageError("--dt expects a positive number of seconds, got \"" + *v + "\"");
      } else if (arg == "--seed") {
        if (!parseNumber(*v, &headless.seed))
          return usageError("--seed expects a whole number of 0 or more, got \"" + *v + "\"");
      } else if (arg == "--store") {
        headless.runtime.storeFile = *v;
      } else if (arg == "--assets") {
        if (!std::filesystem::is_directory(*v))
          return usageError("--assets expects a folder, got \"" + *v + "\"");
        headless.runtime.assetDirs.emplace_back(*v);
      } else if (arg == "--log") {
        std::string error;
        if (!logFile.open(*v, &error))
          return usageError("--log cannot write \"" + *v + "\": " + error);
      } else if (arg == "--dpi") {
        if (!parseFloat(*v, &headless.dpi) || !(headless.dpi > 0.0f) || headless.dpi > 10000.0f)
          return usageError("--dpi expects a positive number of dots per inch, got \"" + *v + "\"");
      } else if (arg == "--open-log") {
        headless.runtime.openLog = *v;
      } else if (arg == "--screenshot") {
        headless.screenshot = *v;
      } else if (arg == "--timing") {
        headless.timingFile = *v;
      } else if (arg == "--input") {
        headless.inputFile = *v;
      } else if (arg == "--trace") {
        headless.trace = splitList(*v);
      } else if (arg == "--size") {
        const auto x = v->find('x');
        if (x == std::string::npos || !parseNumber(v->substr(0, x), &headless.width) ||
            !parseNumber(v->substr(x + 1), &headless.height) || headless.width <= 0 ||
            headless.height <= 0)
          return usageError("--size expects WIDTHxHEIGHT in pixels, got \"" + *v + "\"");
        if (headless.width > kMaxScreenSide || headless.height > kMaxScreenSide)
          return usageError("--size is at most " + std::to_string(kMaxScreenSide) + "x" +
                            std::to_string(kMaxScreenSide) + " (the software renderer cannot " +
                            "draw larger screens), got \"" + *v + "\"");
      }
    } else {
      return usageError("unknown argument \"" + arg + "\"");
    }
  }

  Log::setEchoInfo(verbose);
  if (!runHeadlessMode && headless.timingFile)
    return usageError("--timing is for headless runs (--headless)");
  if (checking) return checkScenes(checkFiles, headless.runtime);
  if (checkingLevels) return checkLevelsCommand(checkLevels, headless.runtime);
  if (runHeadlessMode && (window.record || window.replay))
    return usageError("--record and --replay are for the window; headless runs take --input");
  if (runHeadlessMode) {
    if (headless.scene.empty()) return usageError("--headless needs --scene NAME");
    if (!framesGiven) return usageError("--headless needs --frames N");
    return runHeadless(headless, std::cout);
  }
  window.scene = headless.scene.empty() ? "menu" : headless.scene;
  window.width = headless.width;
  window.height = headless.height;
  window.runtime = headless.runtime;
  window.dt = headless.dt;
  window.seed = headless.seed;
  if (framesGiven) window.frames = headless.frames;
  if (headless.screenshot) window.screenshot = headless.screenshot->string();
  return runWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is thrown to the player: whatever escapes is one message and exit code 2.
  LogFile logFile;  // outlives the run, so that such a message reaches --log too
  try {
    return run(argc, argv, logFile);
  } catch (const std::exception& e) {
    Log::error(std::string("stopped by an internal error: ") + e.what());
  } catch (...) {
    Log::error("stopped by an internal error");
  }
  return 2;
}
