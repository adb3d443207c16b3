/*
 * Turns the program's arguments into a CommandLine. An option's name is looked up in a table whose
 * rows carry a function that checks one value and stores it straight into the options of the run.
 * That function returns an empty string on success, and the first message that is not empty ends
 * the parsing. The needs of a mode are judged once, after the last argument, so --headless may
 * stand before or after the --scene it depends on.
 */
#include "app/cli/command_line.hpp"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "app/cli/log_file.hpp"

namespace {

// The software renderer cannot draw larger screens.
constexpr int kMaxScreenSide = 4096;

// The whole text must be the number. "12px" reads as 12 but stops at the p, so it is refused, as
// are an empty text, a leading space or plus sign, and a value too large for T. With trailing
// characters *out has already been written, so callers must not use it after false.
template <class T>
bool parseNumber(const std::string& text, T* out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Unlike parseNumber this takes what strtof takes: leading spaces, exponents, and also "inf" and
// "nan". Callers must therefore check the range in a way that refuses NaN.
bool parseFloat(const std::string& text, float* out) {
  char* end = nullptr;
  *out = std::strtof(text.c_str(), &end);
  // For an empty text strtof stops where it started, which is also the end, so without the first
  // test "" would pass as 0.
  return !text.empty() && end == text.c_str() + text.size();
}

// Empty items are dropped: "/a,,/b," gives "/a" and "/b", and an empty text gives an empty list.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // start may equal the size after a trailing comma. find then returns npos and substr an empty
  // string, so the last round adds nothing and ends at the break.
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    // Without a further comma the count is npos - start, still at least the length left, and
    // substr cuts it to the end of the text.
    const std::string item = text.substr(start, comma - start);
    if (!item.empty()) out.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string quoted(const std::string& v) {
  return "\"" + v + "\"";
}

// "1280x720" splits at the first x into 1280 and 720. In "1280x720x2" the height text is "720x2",
// which parseNumber refuses. The width is stored before the height is read, so a refused size can
// leave the options half changed; parsing ends there.
std::string setSize(CommandLine& l, const std::string& v) {
  HeadlessOptions& h = l.headless;
  const auto x = v.find('x');
  if (x == std::string::npos || !parseNumber(v.substr(0, x), &h.width) ||
      !parseNumber(v.substr(x + 1), &h.height) || h.width <= 0 || h.height <= 0)
    return "--size expects WIDTHxHEIGHT in pixels, got " + quoted(v);
  // The limit itself is allowed: 4096x4096 passes and 4097x100 does not. It holds for window runs
  // too, as both modes share this row.
  if (h.width > kMaxScreenSide || h.height > kMaxScreenSide)
    return "--size is at most " + std::to_string(kMaxScreenSide) + "x" +
           std::to_string(kMaxScreenSide) +
           " (the software renderer cannot draw larger screens), got " + quoted(v);
  return {};
}

// The test looks at both files before storing either, so a second --record is refused just like a
// --replay after --record.
std::string setRecordOrReplay(CommandLine& l, const std::string& v, bool record) {
  if (l.window.record || l.window.replay)
    return "--record and --replay are one each, and not together";
  (record ? l.window.record : l.window.replay) = v;
  return {};
}

// Kept in the order --help and the README list them. A new option is one row here (and, when
// the README's table changes with it, the same row there: tests/app/command_line_test.cpp).
const std::vector<Option> kOptions = {
    {"--help", "", OptionRuns::Every, "print this text",
     [](CommandLine& l, const std::string&) {
       l.help = true;
       return std::string();
     }},
    {"--scene", "NAME|FILE.json", OptionRuns::Every,
     "the scene to open: a name (looked up in the --assets folders, then the game's "
     "assets/scenes/) or the path of a scene file anywhere; the window opens \"menu\" without it",
     [](CommandLine& l, const std::string& v) {
       // An empty scene counts as none given: the window then opens "menu", and checkTogether
       // refuses a headless run.
       l.headless.scene = v;
       return std::string();
     }},
    {"--assets", "DIR", OptionRuns::Every,
     "a folder of your own searched first for scenes/, prefabs/, sprites/ and sounds/; may be "
     "given more than once (before --check-scene and --check-level)",
     [](CommandLine& l, const std::string& v) {
       // Folders are kept in the order given. The check is made while parsing, so a mistyped
       // folder is reported before an engine exists.
       if (!std::filesystem::is_directory(v)) return "--assets expects a folder, got " + quoted(v);
       l.headless.runtime.assetDirs.emplace_back(v);
       return std::string();
     }},
    {"--store", "FILE", OptionRuns::WindowAndHeadless,
     "the record store (default: the user's data directory)",
     [](CommandLine& l, const std::string& v) {
       l.headless.runtime.storeFile = v;
       return std::string();
     }},
    {"--fresh-store", "", OptionRuns::WindowAndHeadless,
     "an empty record store in memory instead of a file",
     [](CommandLine& l, const std::string&) {
       l.headless.runtime.memoryStore = true;
       return std::string();
     }},
    {"--no-ads", "", OptionRuns::WindowAndHeadless, "no advertisements in this run",
     [](CommandLine& l, const std::string&) {
       l.headless.runtime.adsDisabled = true;
       return std::string();
     }},
    {"--size", "WxH", OptionRuns::WindowAndHeadless,
     "screen or window size in pixels, at most 4096x4096 (default 1280x720; the software "
     "renderer cannot draw larger screens)",
     setSize},
    {"--frames", "N", OptionRuns::WindowAndHeadless, "stop after N frames (headless runs need it)",
     [](CommandLine& l, const std::string& v) {
       // 0 is a valid count: a headless run then loads the scene and steps no frame.
       if (!parseNumber(v, &l.headless.frames) || l.headless.frames < 0)
         return "--frames expects a whole number of 0 or more, got " + quoted(v);
       // As 0 is valid, the number alone cannot tell whether the option was given. checkTogether
       // needs this flag for headless runs, and the window takes over the count only when it is
       // set.
       l.framesGiven = true;
       return std::string();
     }},
    {"--screenshot", "FILE", OptionRuns::WindowAndHeadless,
     "after the last frame, save it as a PNG file (headless runs draw it offscreen)",
     [](CommandLine& l, const std::string& v) {
       l.headless.screenshot = v;
       return std::string();
     }},
    {"--dt", "S", OptionRuns::WindowAndHeadless,
     "frame delta in seconds (default 1/60); the window steps by it with --record and --replay",
     [](CommandLine& l, const std::string& v) {
       // Written as !(dt > 0) rather than dt <= 0 because strtof reads "nan": every ordered
       // comparison with NaN is false, so only this form refuses it.
       if (!parseFloat(v, &l.headless.dt) || !(l.headless.dt > 0.0f))
         return "--dt expects a positive number of seconds, got " + quoted(v);
       return std::string();
     }},
    {"--seed", "K", OptionRuns::WindowAndHeadless, "random seed (default 0)",
     [](CommandLine& l, const std::string& v) {
       if (!parseNumber(v, &l.headless.seed))
         return "--seed expects a whole number of 0 or more, got " + quoted(v);
       return std::string();
     }},
    {"--open-log", "FILE", OptionRuns::WindowAndHeadless,
     "append each address the game opens in the browser to FILE as a line (headless runs never "
     "start a browser; they log the address)",
     [](CommandLine& l, const std::string& v) {
       l.headless.runtime.openLog = v;
       return std::string();
     }},
    {"--fullscreen", "", OptionRuns::Window, "fill the screen",
     [](CommandLine& l, const std::string&) {
       l.window.fullscreen = true;
       return std::string();
     }},
    {"--no-vsync", "", OptionRuns::Window, "do not wait for the display's refresh",
     [](CommandLine& l, const std::string&) {
       l.window.vsync = false;
       return std::string();
     }},
    {"--frame-cap", "30|60|display", OptionRuns::Window,
     "hold this run to that rate instead of the stored setting",
     [](CommandLine& l, const std::string& v) {
       if (v != "30" && v != "60" && v != "display")
         return std::string("--frame-cap expects 30, 60 or display");
       // 0 stands for the display's own rate. The check above leaves only "30" and "60" for stoi,
       // so it cannot throw here.
       l.window.frameCap = v == "display" ? 0 : std::stoi(v);
       return std::string();
     }},
    {"--record", "FILE", OptionRuns::Window,
     "write the player's mouse, touch, key and gamepad input into FILE as an input script, each "
     "event on the frame it reached the game; the run steps by --dt (default 1/60 s) from --seed "
     "(default 0), without ads and on a fresh store unless --store is given, so it replays "
     "exactly; the file ends with a quit and the headless command that replays it",
     [](CommandLine& l, const std::string& v) { return setRecordOrReplay(l, v, true); }},
    {"--replay", "FILE", OptionRuns::Window,
     "play an input script (a recording, a level's solution) instead of the player's input, on "
     "the same terms, to watch it; closing the window and F12 still work, and once the script "
     "has played out (without a quit) the player takes over",
     [](CommandLine& l, const std::string& v) { return setRecordOrReplay(l, v, false); }},
    {"--headless", "", OptionRuns::Headless,
     "run --frames N frames of --scene with no window or sound (downloads do run) and print the "
     "trace as JSON lines",
     [](CommandLine& l, const std::string&) {
       // Only the flag is set here. Whether --scene and --frames are present is not known until
       // the whole line has been read.
       l.headlessMode = true;
       return std::string();
     }},
    {"--input", "FILE", OptionRuns::Headless,
     "an input script, one event a line: FRAME VERB ARGS; verbs: axis NAME VALUE|release, key "
     "KEY down|up, pointer down|drag|up X Y [FINGER], press PATH, hold PATH, release PATH, call "
     "PATH:KIND.OPERATION [ARG], timescale VALUE, quit; keys (any case): Up Down Left Right "
     "Space Escape Return Backspace Tab PageUp PageDown LeftShift RightShift, a letter or digit, "
     "F1..F12, GamepadA B X Y LeftShoulder RightShoulder DpUp DpDown DpLeft DpRight Start; keys "
     "and axes (a stick held) drive the on-screen controls as the window's keys and gamepad do "
     "(docs/scene-format.md)",
     [](CommandLine& l, const std::string& v) {
       l.headless.inputFile = v;
       return std::string();
     }},
    {"--trace", "LIST", OptionRuns::Headless,
     "comma-separated PATH or PATH:KIND.FIELD items, e.g. /car,/car:forcesBehaviour._speed",
     [](CommandLine& l, const std::string& v) {
       // The list is replaced, not extended: with two --trace options the last one counts. The
       // form of the items is checked later, by runHeadless.
       l.headless.trace = splitList(v);
       return std::string();
     }},
    {"--dpi", "D", OptionRuns::Headless,
     "screen density in dots per inch (default 160; the window uses the display's)",
     [](CommandLine& l, const std::string& v) {
       // Negated for the same reason as in --dt, to refuse NaN. The upper bound also refuses
       // "inf"; 10000 itself passes.
       if (!parseFloat(v, &l.headless.dpi) || !(l.headless.dpi > 0.0f) || l.headless.dpi > 10000.0f)
         return "--dpi expects a positive number of dots per inch, got " + quoted(v);
       return std::string();
     }},
    {"--timing", "FILE", OptionRuns::Headless,
     "after the run, write one JSON object: the start scene's load time, each frame's cost "
     "(mean, median, 99th percentile, worst) and the scene's tear-down time; - writes it after "
     "the trace on standard output (tools/bench/make_scenario.py writes the benchmark scenario "
     "for it)",
     [](CommandLine& l, const std::string& v) {
       l.headless.timingFile = v;
       return std::string();
     }},
    {"--check-scene", "FILE...", OptionRuns::Check,
     "validate scene files; exit 2 with one message per problem",
     [](CommandLine& l, const std::string& v) {
       // parseCommandLine calls this first with an empty value, which sets the mode but adds no
       // file. So --check-scene with nothing after it still reaches the check, which then asks for
       // a file.
       l.checkingScenes = true;
       if (!v.empty()) l.checkFiles.push_back(v);
       return std::string();
     },
     true},
    {"--check-level", "NAME...", OptionRuns::Check,
     "a level designer's check of each level (a name, or a scene file): the scene validates, its "
     "solution (solutions/NAME.txt in an --assets folder or the game's) wins it in its best slot "
     "at the solutions' 1/64 s frames, and no wall, slot, parked car or start pose lies under an "
     "on-screen control at 16:9, 16:10, 4:3 and 21:9, in either hand's layout; one line per "
     "failure, exit 1 when there is any (tools/levels/check_level.py runs the same)",
     [](CommandLine& l, const std::string& v) {
       // Works as in --check-scene: the first, empty call only chooses the mode. As both options
       // take the rest of the line, one line cannot turn on both.
       l.checkingLevels = true;
       if (!v.empty()) l.checkLevels.push_back(v);
       return std::string();
     },
     true},
    {"--verbose", "", OptionRuns::Every,
     "show information lines on the console too (errors are always shown)",
     [](CommandLine& l, const std::string&) {
       l.verbose = true;
       return std::string();
     }},
    {"--log", "FILE", OptionRuns::Every, "write every log line, of every level, to FILE",
     [](CommandLine& l, const std::string& v) {
       // The file is opened while parsing, so a mistake further along the line is logged to it as
       // well; one before --log is not, as parsing has ended by then. With no logFile set by the
       // caller, the option is accepted and nothing is opened.
       std::string error;
       if (l.logFile && !l.logFile->open(v, &error))
         return "--log cannot write " + quoted(v) + ": " + error;
       return std::string();
     }},
};

// Names must match exactly, so "--frames=5" is unknown; the value is a separate argument. The
// pointer leads into the constant table and stays valid while the program runs. Null means no such
// option.
const Option* findOption(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Option& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

std::string missingValue(const Option& option) {
  // The same words as the row's own refusal, so a missing rate and a wrong one read alike.
  if (option.name == "--frame-cap") return "--frame-cap expects 30, 60 or display";
  if (option.name == "--record" || option.name == "--replay")
    return std::string(option.name) + " needs a file";
  return std::string(option.name) + " needs a value";
}

// What only the whole line can tell: the mode's needs and the options that do not go together.
std::string checkTogether(const CommandLine& l) {
  if (l.help) return {};
  // Stands before the return for the checks, so --timing without --headless is refused with
  // --check-scene too.
  if (!l.headlessMode && l.headless.timingFile) return "--timing is for headless runs (--headless)";
  // main chooses the checks before headless mode, so a line with both has no need of --scene or
  // --frames.
  if (l.checkingScenes || l.checkingLevels) return {};
  if (l.headlessMode && (l.window.record || l.window.replay))
    return "--record and --replay are for the window; headless runs take --input";
  // The first unmet need is the one reported: with neither option given the player reads about
  // --scene, then about --frames on the next try.
  if (l.headlessMode && l.headless.scene.empty()) return "--headless needs --scene NAME";
  if (l.headlessMode && !l.framesGiven) return "--headless needs --frames N";
  return {};
}

}  // namespace

const std::vector<Option>& commandLineOptions() {
  return kOptions;
}

// On an error, what was applied before it stays in line; main relies on this to honour a --verbose
// that came earlier. No arguments at all is a valid line, which opens the window.
std::string parseCommandLine(const std::vector<std::string>& args, CommandLine& line) {
  for (std::size_t at = 0; at < args.size();) {
    // at moves past the name here, so from now on it points at the option's value or at the next
    // option.
    const std::string& arg = args[at++];
    const Option* option = findOption(arg);
    if (!option) return "unknown argument \"" + arg + "\"";
    // "--check-scene a.json b.json" calls apply with "", "a.json" and "b.json". Whatever follows
    // is taken as a file even when it looks like an option, which is why --assets has to come
    // before.
    if (option->takesTheRest) {
      std::string error = option->apply(line, "");
      while (error.empty() && at < args.size())
        error = option->apply(line, args[at++]);
      if (!error.empty()) return error;
      continue;
    }
    std::string value;
    if (!option->value.empty()) {
      // Only the end of the line counts as a missing value. In "--scene --headless" the scene
      // becomes "--headless", and the mode is not set.
      if (at == args.size()) return missingValue(*option);
      value = args[at++];
    }
    if (std::string error = option->apply(line, value); !error.empty()) return error;
    if (line.help) return {};  // --help answers at once, whatever follows
  }
  return checkTogether(line);
}
