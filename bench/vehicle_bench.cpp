// Per-frame cost of the player's car on the shipped driving scene, with its Box2D world: the car
// circles at full lock and full throttle, so its contacts, steering and forces all run. The same
// scene with the car's components switched off gives the baseline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/runners/runtime.hpp"
#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "game/vehicle/movement_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"

namespace {

constexpr float kFrame = 0.02f;

struct DrivingScene {
  DrivingScene() {
    EngineConfig config;
    config.screen = {1280, 720, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
    RuntimeOptions options;
    options.memoryStore = true;
    options.adsDisabled = true;
    installRuntime(*engine, options);
    ok = engine->scenes().loadScene("driving");
    if (!ok) return;
    engine->find("throttlePedal")->getComponent<pedalBehaviour>()->OnClickDown();
    // Turn the wheel to full right lock by dragging clockwise around its centre, and hold it.
    const auto around = [](float degrees) {
      const float r = degrees * 0.017453292f;
      return Vec2{190.0f + 100.0f * std::cos(r), 190.0f + 100.0f * std::sin(r)};
    };
    engine->pointers().push({1, PointerPhase::Down, around(100.0f)});
    engine->runFrame(kFrame);
    for (int i = 1; i <= 20; ++i) {
      engine->pointers().push({1, PointerPhase::Drag, around(100.0f - 2.0f * i)});
      engine->runFrame(kFrame);
    }
  }
  void switchCarOff() {
    GameObject* car = engine->find("car");
    car->getComponent<AckermannSteeringGeometry>()->setEnabled(false);
    car->getComponent<engineBehaviour>()->setEnabled(false);
    car->getComponent<forcesBehaviour>()->setEnabled(false);
    car->getComponent<movementBehaviour>()->setEnabled(false);
  }
  std::unique_ptr<Engine> engine;
  bool ok = false;
};

void BM_DrivingSceneFrame(benchmark::State& state) {
  DrivingScene scene;
  if (!scene.ok) return state.SkipWithError("the driving scene does not load");
  if (state.range(0) == 0) scene.switchCarOff();
  for (auto _ : state)
    scene.engine->runFrame(kFrame);
}
BENCHMARK(BM_DrivingSceneFrame)->ArgName("carOn")->Arg(1)->Arg(0);

}  // namespace
