/*
 * Runs a scene for a fixed number of frames without a window and writes what was asked for as one
 * JSON line per frame. The input script and the trace list are parsed before the engine is built,
 * so a mistake in either ends the run with 2 before a scene loads. Each frame then applies the
 * script events that are due, completes background reads, steps the engine and reads the traced
 * values. A screenshot is drawn after the last frame, and failing to save it gives 1.
 */
#include "app/headless_runner.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/front_end.hpp"
#include "app/input_script.hpp"
#include "app/key_controls.hpp"
#include "app/start_scene.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"
#include "platform/util/text_file.hpp"

namespace {

using Json = nlohmann::json;

// An object by its path from the scene root ("/Canvas/panel/button"), active or not.
GameObject* objectAt(Engine& engine, std::string_view path) {
  // For "/Canvas/panel/button" the root is "Canvas" and findDescendant gets "panel/button". A path
  // without the leading slash finds nothing.
  if (path.empty() || path[0] != '/') return nullptr;
  path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : engine.roots()) {
    if (root->name() != rootName || root->destroyed()) continue;
    if (slash == std::string_view::npos) return root;
    // Several roots may bear the same name, so a miss below one goes on to the next instead of
    // ending the search.
    if (GameObject* found = root->findDescendant(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

struct TraceItem {
  // The item as the user wrote it, which becomes its key in the JSON line.
  std::string key;
  std::string path;
  std::string kind;  // empty: position and rotation
  std::string field;
};

// "/car:forcesBehaviour._speed" gives the path "/car", the kind "forcesBehaviour" and the field
// "_speed". Without a colon the whole text is the path. Only the form is checked here: whether the
// object exists is found out on each frame.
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

// A missing object, component or field gives null rather than an error, since objects may come and
// go during a run and each line should keep the same keys.
Json traceValue(Engine& engine, const TraceItem& item) {
  GameObject* o = objectAt(engine, item.path);
  if (!o) return nullptr;
  if (item.kind.empty()) {
    const Vec3 p = o->transform().position();
    return Json::array({p.x, p.y, o->transform().rotation()});
  }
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

// Applies script events to the engine. Arguments are read by position without counting them, so an
// event must already carry those that its verb needs. A press or call that finds no target is
// logged with the script's line number, and the run goes on.
class ScriptPlayer {
 public:
  ScriptPlayer(Engine& engine, std::string label) : engine_(engine), label_(std::move(label)) {}

  void apply(const ScriptEvent& e) {
    const auto& a = e.args;
    if (e.verb == "axis") {
      engine_.input().holdAxis(a[0], std::strtof(a[1].c_str(), nullptr));
    } else if (e.verb == "key") {
      engine_.input().setKey(a[0], a[1] == "down");
    } else if (e.verb == "pointer") {
      const PointerPhase phase = a[0] == "down"   ? PointerPhase::Down
                                 : a[0] == "drag" ? PointerPhase::Drag
                                                  : PointerPhase::Up;
      // Script coordinates are screen pixels with y down, as a window reports them.
      const Vec2 at{
          std::strtof(a[1].c_str(), nullptr),
          static_cast<float>(engine_.screen().height) - std::strtof(a[2].c_str(), nullptr)};
      engine_.pointers().push({0, phase, at});
    } else if (e.verb == "press" || e.verb == "hold" || e.verb == "release") {
      pressVerb(e);
    } else if (e.verb == "call") {
      call(e);
    } else if (e.verb == "timescale") {
      engine_.clock().setTimeScale(std::strtof(a[0].c_str(), nullptr));
    } else if (e.verb == "quit") {
      engine_.requestQuit();
    }
  }

 private:
  void warn(const ScriptEvent& e, const std::string& what) {
    Log::error(label_ + ":" + std::to_string(e.line) + ": " + what);
  }

  void pressVerb(const ScriptEvent& e) {
    GameObject* o = objectAt(engine_, e.args[0]);
    if (!o) return warn(e, "no object at " + e.args[0]);
    const Vec2 at = PointerSystem::centreOf(*o);
    // Each held path gets its own pointer, so several controls can be held at once.
    int& id = held_[e.args[0]];
    // The lookup above inserts 0 for a path not held yet, so 0 means that no pointer has been
    // given out.
    if (id == 0) id = next_pointer_++;
    if (e.verb != "release") engine_.pointers().push({id, PointerPhase::Down, at});
    // press sends down and up together, hold only down, release only up. A release after a hold
    // finds the stored id and so lifts the same pointer. The entry is erased last because id
    // refers into the map.
    if (e.verb != "hold") {
      engine_.pointers().push({id, PointerPhase::Up, at});
      held_.erase(e.args[0]);
    }
  }

  void call(const ScriptEvent& e) {
    const std::string& target = e.args[0];
    const auto colon = target.find(':');
    const std::string path = target.substr(0, colon);
    const std::string rest = target.substr(colon + 1);
    const auto dot = rest.find('.');
    if (dot == std::string::npos) return warn(e, "expected PATH:KIND.OPERATION, got " + target);
    const std::string kindName = rest.substr(0, dot);
    const std::string opName = rest.substr(dot + 1);
    GameObject* o = objectAt(engine_, path);
    if (!o) return warn(e, "no object at " + path);
    Json arg;
    if (e.args.size() > 1) {
      // Parsed without exceptions: "true" becomes a boolean and "0.5" a number. With no argument
      // given, arg stays null.
      arg = Json::parse(e.args[1], nullptr, false);
      if (arg.is_discarded()) arg = e.args[1];  // a bare word is a string (or an enum member)
    }
    // Handled apart because the active state belongs to the object itself and not to one of its
    // components.
    if (kindName == "GameObject" && opName == "SetActive" && arg.is_boolean()) {
      o->setActive(arg.get<bool>());
      return;
    }
    Component* c = o->getComponent(kindName);
    if (!c || !c->kind()) return warn(e, "no " + kindName + " on " + path);
    const OperationInfo* op = pickOperation(*c->kind(), opName, arg);
    if (!op)
      return warn(e, kindName + " has no operation " + opName + " taking " + describeJson(arg));
    op->invoke(*c, operationArgFrom(*op, arg));
  }

  Engine& engine_;
  std::string label_;
  std::map<std::string, int> held_;
  // Starts well above 0, the id that the pointer verb uses, so held controls and the script's free
  // pointer do not mix.
  int next_pointer_ = 100;
};

// Draws the engine's current frame offscreen into a PNG file.
int writeScreenshot(Engine& engine, const std::filesystem::path& file) {
  std::string error;
  if (saveOffscreenShot(engine, file, error)) return 0;
  Log::error("--screenshot " + file.string() + ": " + error);
  return 1;
}

}  // namespace

int runHeadless(const HeadlessOptions& options, std::ostream& traceOut) {
  ParsedScript script;
  if (options.inputFile) {
    std::string text, error;
    if (!readTextFile(*options.inputFile, &text, &error)) {
      Log::error("the input script " + options.inputFile->string() + " " + error);
      return 2;
    }
    script = parseInputScript(options.inputFile->string(), text);
    if (!script.errors.empty()) {
      for (const auto& e : script.errors)
        Log::error(e);
      return 2;
    }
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

  // Seeded before the engine is built and the scene loaded, so random draws made during loading
  // repeat with the seed too.
  Random::seed(options.seed);
  EngineConfig config;
  config.screen.width = options.width;
  config.screen.height = options.height;
  config.screen.dpi = options.dpi;
  config.headless = true;
  config.userAssetDirs = options.runtime.assetDirs;
  Engine engine(gameRegistry(), config);
  installRuntime(engine, options.runtime);
  installKeyControls(engine, true);
  if (!loadStartScene(engine, options.scene)) return 2;

  ScriptPlayer player(engine, options.inputFile ? options.inputFile->string() : "");
  std::size_t next = 0;
  // Frames count from 1, and an event for frame 0 is applied in frame 1. Events are taken in list
  // order, so one placed behind a later frame number waits for it.
  for (long frame = 1; frame <= options.frames && !engine.quitRequested(); ++frame) {
    while (next < script.events.size() && script.events[next].frame <= frame)
      player.apply(script.events[next++]);
    // A quit from the script ends the run before its frame is stepped: with a quit on frame 10,
    // nine frames are run and traced.
    if (engine.quitRequested()) break;
    // A scene read in the background is ready by the next frame: runs replay frame for frame.
    engine.scenes().finishBackgroundReads();
    engine.runFrame(options.dt);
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
  if (options.screenshot) return writeScreenshot(engine, *options.screenshot);
  return 0;
}
