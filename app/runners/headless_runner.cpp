/*
 * Plays a scene for a set number of frames on an engine made for the run, and reports through a
 * trace, a picture and a timing line. The script and the trace items are parsed before the engine
 * is built, so bad input there costs no load. Each frame passes through the script player, the
 * engine and then the trace, so a trace line shows the scene after that frame has run. The picture
 * is taken after the loop, and before the timed tear-down empties the scene.
 */
#include "app/runners/headless_runner.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/cli/start_scene.hpp"
#include "app/front_end/front_end.hpp"
#include "app/runners/run_timing.hpp"
#include "app/scripts/input_script.hpp"
#include "app/scripts/script_player.hpp"
#include "game/controls/key_controls.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"

namespace {

using Json = nlohmann::json;

// One value to print per frame. The key is the item exactly as typed and becomes its name in the
// JSON line, so an item given twice still fills one entry.
struct TraceItem {
  std::string key;
  std::string path;
  std::string kind;  // empty: position and rotation
  std::string field;
};

// Splits at the first colon, then at the first dot after it, so a field may hold further dots but
// a kind may not: "/Car:Body.a.b" gives path "/Car", kind "Body" and field "a.b". The path must
// start with a slash, and after a colon both kind and field must be non-empty; otherwise the
// result is nullopt.
std::optional<TraceItem> parseTraceItem(const std::string& item) {
  TraceItem t;
  t.key = item;
  const auto colon = item.find(':');
  if (colon == std::string::npos) {
    t.path = item;
    return item.empty() || item[0] != '/' ? std::nullopt : std::optional(t);
  }
  t.path = item.substr(0, colon);
  const std::string rest = item.substr(colon + 1);
  const auto dot = rest.find('.');
  if (t.path.empty() || t.path[0] != '/' || dot == std::string::npos || dot == 0 ||
      dot + 1 == rest.size())
    return std::nullopt;
  t.kind = rest.substr(0, dot);
  t.field = rest.substr(dot + 1);
  return t;
}

// Looks the object up again by its path on each call, so it may appear or vanish during the run. A
// missing object or an unknown field gives a JSON null and the run goes on.
Json traceValue(Engine& engine, const TraceItem& item) {
  GameObject* o = objectAtPath(engine, item.path);
  if (!o) return nullptr;
  if (item.kind.empty()) {
    const Vec3 p = o->transform().position();
    return Json::array({p.x, p.y, o->transform().rotation()});
  }
  if (item.kind == "Transform" && item.field == "drawn") {
    // Where the object is drawn this frame (between fixed steps, not where it is).
    const Vec3 p = o->transform().drawnPosition();
    return Json::array({p.x, p.y, o->transform().drawnRotation()});
  }
  // GameObject is not looked up as a component: its two flags are answered here, and other field
  // names give null.
  if (item.kind == "GameObject") {
    if (item.field == "active") return o->activeInHierarchy();
    if (item.field == "activeSelf") return o->activeSelf();
    return nullptr;
  }
  Component* c = o->getComponent(item.kind);
  if (!c || !c->kind()) return nullptr;
  const FieldInfo* f = c->kind()->field(item.field);
  return f && f->read ? f->read(*c) : Json(nullptr);
}

// Draws the engine's current frame offscreen into a PNG file.
int writeScreenshot(Engine& engine, const std::filesystem::path& file) {
  std::string error;
  if (saveOffscreenShot(engine, file, error)) return 0;
  Log::error("--screenshot " + file.string() + ": " + error);
  return 1;
}

// One JSON line: on the trace's stream for "-", else into the file (replacing it).
bool writeTiming(const RunTiming& timing, const HeadlessOptions& options, std::ostream& traceOut) {
  const std::string line = timing.json(options.scene) + "\n";
  // The option is dereferenced without a test, so the caller must have checked that it is set.
  if (*options.timingFile == "-") {
    traceOut << line << std::flush;
    return true;
  }
  std::ofstream out(*options.timingFile, std::ios::binary | std::ios::trunc);
  // The flush belongs to the test because a write error may show only once the buffered bytes
  // leave the stream.
  if (out << line && out.flush()) return true;
  Log::error("--timing " + options.timingFile->string() + ": cannot write the file");
  return false;
}

}  // namespace

int runHeadless(const HeadlessOptions& options, std::ostream& traceOut) {
  ParsedScript script;
  if (options.inputFile) {
    std::optional<ParsedScript> read = readInputScript(*options.inputFile);
    if (!read) return 2;
    script = std::move(*read);
  }
  std::vector<TraceItem> items;
  for (const auto& raw : options.trace) {
    auto item = parseTraceItem(raw);
    if (!item) {
      Log::error("bad trace item \"" + raw + "\": expected /PATH or /PATH:KIND.FIELD");
      return 2;
    }
    items.push_back(*item);
  }

  // Seeded before the engine and the scene exist, so numbers drawn from Random during their setup
  // follow the seed too.
  Random::seed(options.seed);
  EngineConfig config;
  config.screen.width = options.width;
  config.screen.height = options.height;
  config.screen.dpi = options.dpi;
  config.headless = true;
  config.userAssetDirs = options.runtime.assetDirs;
  Engine engine(gameRegistry(), config);
  installRuntime(engine, options.runtime);
  installKeyControls(engine);
  RunTiming timing;
  // Started after the engine and its backends are set up, so the load time covers the start scene
  // alone.
  const auto loadStart = RunTiming::Clock::now();
  if (!loadStartScene(engine, options.scene)) return 2;
  timing.loaded(loadStart);

  ScriptPlayer player(engine, std::move(script),
                      options.inputFile ? options.inputFile->string() : "");
  // Frames count from 1. A quit requested during a frame still lets that frame be traced, because
  // the request is tested only before the next one.
  for (long frame = 1; frame <= options.frames && !engine.quitRequested(); ++frame) {
    if (!player.prepareFrame()) break;
    // Read after the script has prepared the frame, so the cost covers runFrame alone and leaves
    // out script and trace work.
    const auto frameStart = RunTiming::Clock::now();
    engine.runFrame(options.dt);
    // Frame costs are kept only when asked for.
    if (options.timingFile) timing.frame(frameStart);
    if (!items.empty()) {
      nlohmann::ordered_json line;  // keeps "frame" and "time" first, then the items as given
      line["frame"] = engine.frameCount();
      line["time"] = engine.clock().time();
      for (const auto& item : items)
        line[item.key] = traceValue(engine, item);
      // Names and texts read back from the scene may be any bytes: never a reason to stop.
      traceOut << dumpJsonForOutput(line) << '\n';
    }
  }
  traceOut.flush();
  // A script line that could not be played makes the run a failed one, as bad input does.
  const int shot = options.screenshot ? writeScreenshot(engine, *options.screenshot) : 0;
  // A script failure outranks a failed screenshot: the code is 2 even if the picture could not be
  // written either.
  const int status = player.failed() ? 2 : shot;
  if (!options.timingFile) return status;
  const auto tearDownStart = RunTiming::Clock::now();
  engine.destroySceneObjects();
  timing.tornDown(tearDownStart);
  return writeTiming(timing, options, traceOut) ? status : 1;
}
