// Per-frame cost of the rigid-body car (a Box2D body with four jointed wheel bodies) against the
// kinematic car, on the same level: level_21 as shipped, and level_21 with the kinematic car
// prefab and the standard controls in its place. Both cars circle at full throttle and full left
// lock in open ground, so motor, steering, grip and joints (or steering, forces and movement) all
// run every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runners/runtime.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"

namespace {

using Json = nlohmann::json;
constexpr float kFrame = 1.0f / 60.0f;

// The kinematic car moves only once the flow's start event enables its motion: the listeners
// of level_1's flow that target the car.
Json kinematicCarWiring() {
  std::ifstream in(std::string(PARKING_ASSET_DIR) + "/scenes/level_1.json");
  const Json level = Json::parse(in, nullptr, false);
  Json wiring = Json::object();
  if (level.is_discarded()) return wiring;
  for (const Json& o : level["objects"]) {
    if (o.value("prefab", "") != "level_flow") continue;
    for (const char* event :
         {":gameBehaviour.eventOnGameStart", ":gameBehaviour.eventOnPlayerLose"}) {
      Json listeners = Json::array();
      for (const Json& l : o["overrides"].value(event, Json::array()))
        if (l.value("target", "") == "/car") listeners.push_back(l);
      wiring[event] = listeners;
    }
  }
  return wiring;
}

// level_21 with its car in open ground, heading +x; `kinematic` swaps in the other car model.
std::string levelText(bool kinematic) {
  std::ifstream in(std::string(PARKING_ASSET_DIR) + "/scenes/level_21.json");
  Json level = Json::parse(in, nullptr, false);
  if (level.is_discarded()) return "";
  for (Json& o : level["objects"]) {
    if (o.value("prefab", "") == "rigid_car") {
      o["transform"] = {{"position", {0, -2}}, {"rotation", 0}};
      if (kinematic) {
        o["prefab"] = "car";
        o["overrides"] = {{":movementBehaviour.initialRotation", 0}};
      }
    }
    if (kinematic && o.value("prefab", "") == "level_ui") o.erase("overrides");
    // No time limit: the level stays in play however long the benchmark runs.
    if (o.value("prefab", "") == "level_flow") {
      o["overrides"][":gameBehaviour.timeOutMission"] = false;
      if (kinematic) o["overrides"].update(kinematicCarWiring());
    }
  }
  return level.dump();
}

struct LevelScene {
  explicit LevelScene(bool kinematic) {
    EngineConfig config;
    config.screen = {1280, 720, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
    RuntimeOptions options;
    options.memoryStore = true;
    options.adsDisabled = true;
    installRuntime(*engine, options);
    ok = engine->scenes().loadSceneFromText("level_21_bench", levelText(kinematic));
    if (!ok) return;
    engine->runFrame(kFrame);
    // Past the ready button and the count-down, so that the level is in play.
    GameObject* ready = engine->find("readyButton");
    ok = ready != nullptr;
    if (!ok) return;
    engine->pointers().pressAt(PointerSystem::centreOf(*ready));
    for (int i = 0; i < 240; ++i)
      engine->runFrame(kFrame);
    const char* wheelName = kinematic ? "steeringWheel" : "steerwheel";
    GameObject* wheel = engine->find(wheelName);
    GameObject* throttle = engine->find("throttlePedal");
    ok = wheel && throttle;
    if (!ok) return;
    throttle->getComponent<pedalBehaviour>()->OnClickDown();
    // Full left lock: drag counter-clockwise around the wheel's centre (y points down), and hold.
    const Vec2 centre = PointerSystem::centreOf(*wheel);
    const auto around = [&](float degrees) {
      const float r = degrees * 0.017453292f;
      return centre + Vec2{100.0f * std::cos(r), 100.0f * std::sin(r)};
    };
    engine->pointers().push({1, PointerPhase::Down, around(0.0f)});
    engine->runFrame(kFrame);
    for (int i = 1; i <= 20; ++i) {
      engine->pointers().push({1, PointerPhase::Drag, around(9.0f * static_cast<float>(i))});
      engine->runFrame(kFrame);
    }
    for (int i = 0; i < 120; ++i)
      engine->runFrame(kFrame);  // up to speed, turning
  }
  // Whether the car is still on the move (not stopped by a wall): over one more frame.
  bool moving() {
    const Vec2 before = engine->find("car")->transform().position().xy();
    engine->runFrame(kFrame);
    return (engine->find("car")->transform().position().xy() - before).length() > 0.01f;
  }
  std::unique_ptr<Engine> engine;
  bool ok = false;
};

void BM_LevelFrame(benchmark::State& state) {
  const bool kinematic = state.range(0) == 1;
  LevelScene scene(kinematic);
  if (!scene.ok) return state.SkipWithError("level_21 and its twin do not load");
  for (auto _ : state)
    scene.engine->runFrame(kFrame);
  if (!scene.moving()) return state.SkipWithError("the car stopped");
  state.SetLabel(kinematic ? "kinematic car" : "rigid-body car");
}
// A fixed number of frames (50 s of play, a few laps): the same stretch of the circle each run,
// clear of the walls.
BENCHMARK(BM_LevelFrame)
    ->ArgName("kinematic")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
