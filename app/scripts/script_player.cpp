/*
 * Plays parsed script events into a live engine. The caller runs beforeFrame or prepareFrame ahead
 * of each frame; a cursor moves through the sorted events, and apply turns each due one into
 * input, pointer events, an operation on a component, a time scale or a quit request. Object paths
 * are looked up when the event is applied, not when the script is read. A line that cannot be
 * played is logged and marks the run failed, while the rest plays on.
 */
#include "app/scripts/script_player.hpp"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/util/log.hpp"

namespace {
using Json = nlohmann::json;
}  // namespace

GameObject* objectAtPath(Engine& engine, std::string_view path) {
  if (path.empty() || path[0] != '/') return nullptr;
  path.remove_prefix(1);
  // For "/Canvas/panel/button" the root is "Canvas" and "panel/button" is looked up below it.
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : engine.roots()) {
    if (root->name() != rootName || root->destroyed()) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so a miss under one goes on to the next.
    if (GameObject* found = root->findDescendant(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

ScriptPlayer::ScriptPlayer(Engine& engine, ParsedScript script, std::string label)
    : engine_(engine), script_(std::move(script)), label_(std::move(label)) {}

bool ScriptPlayer::prepareFrame() {
  beforeFrame();
  if (engine_.quitRequested()) return false;
  engine_.scenes().finishBackgroundReads();
  return true;
}

void ScriptPlayer::beforeFrame() {
  // frameCount is 0 before the first frame, so this is the number of the frame about to run.
  const long frame = engine_.frameCount() + 1;
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame)
    apply(script_.events[next_++]);
}

void ScriptPlayer::apply(const ScriptEvent& e) {
  // The parser has checked counts and numbers, so the indexes and conversions below go untested.
  const auto& a = e.args;
  if (e.verb == "axis") {
    if (a[1] == "release")
      engine_.input().releaseAxis(a[0]);
    else
      engine_.input().holdAxis(a[0], std::strtof(a[1].c_str(), nullptr));
  } else if (e.verb == "key") {
    engine_.input().setKey(a[0], a[1] == "down");
  } else if (e.verb == "pointer") {
    const PointerPhase phase = a[0] == "down"   ? PointerPhase::Down
                               : a[0] == "drag" ? PointerPhase::Drag
                                                : PointerPhase::Up;
    // Script coordinates are screen pixels with y down, as a window reports them.
    const Vec2 at{std::strtof(a[1].c_str(), nullptr),
                  static_cast<float>(engine_.screen().height) - std::strtof(a[2].c_str(), nullptr)};
    const int id = a.size() > 3 ? std::atoi(a[3].c_str()) : 0;
    engine_.pointers().push({id, phase, at});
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

void ScriptPlayer::warn(const ScriptEvent& e, const std::string& what) {
  failed_ = true;
  Log::error(label_ + ":" + std::to_string(e.line) + ": " + what);
}

void ScriptPlayer::pressVerb(const ScriptEvent& e) {
  GameObject* o = objectAtPath(engine_, e.args[0]);
  if (!o) return warn(e, "no object at " + e.args[0]);
  const Vec2 at = PointerSystem::centreOf(*o);
  // Each held path gets its own pointer, so several controls can be held at once.
  int& id = held_[e.args[0]];
  if (id == 0) id = next_pointer_++;
  if (e.verb != "release") engine_.pointers().push({id, PointerPhase::Down, at});
  if (e.verb != "hold") {
    engine_.pointers().push({id, PointerPhase::Up, at});
    // id refers into the map, so the entry goes only after its last use.
    held_.erase(e.args[0]);
  }
}

void ScriptPlayer::call(const ScriptEvent& e) {
  const std::string& target = e.args[0];
  const auto colon = target.find(':');
  const std::string path = target.substr(0, colon);
  const std::string rest = target.substr(colon + 1);
  const auto dot = rest.find('.');
  // The parser tests for the colon only; a missing dot is caught here.
  if (dot == std::string::npos) return warn(e, "expected PATH:KIND.OPERATION, got " + target);
  const std::string kindName = rest.substr(0, dot);
  const std::string opName = rest.substr(dot + 1);
  GameObject* o = objectAtPath(engine_, path);
  if (!o) return warn(e, "no object at " + path);
  Json arg;
  if (e.args.size() > 1) {
    // With exceptions off, bad text comes back as discarded instead of throwing: 3 becomes a
    // number, while Easy is no JSON and becomes the string "Easy".
    arg = Json::parse(e.args[1], nullptr, false);
    if (arg.is_discarded()) arg = e.args[1];  // a bare word is a string (or an enum member)
  }
  // Handled ahead of the component lookup, because the target is the object itself.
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
