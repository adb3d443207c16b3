// Frames drawn offscreen in software at 1280x720. BM_SceneFrameOffscreen is the whole
// Engine::runFrame (input, updates, follow camera, layout) plus drawing every sprite, line and
// UI element; BM_SceneDrawOffscreen is the drawing alone, of the same scenes. The demo and the
// menus beside real levels: a small one, pillar lanes, the rigid-body car's levels, parallel
// parking between parked cars, a level larger than the screen under a follow camera.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/screen_engine.hpp"

namespace {

struct DrawnScene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<OffscreenView> view;

  // False (the benchmark skipped with the reason) when the scene cannot be drawn.
  bool open(benchmark::State& state, const char* scene) {
    engine = screenEngine(1280, 720);
    if (!engine->scenes().loadScene(scene)) {
      state.SkipWithError("the scene does not load");
      return false;
    }
    std::string error;
    view = OffscreenView::create(*engine, error);
    if (!view) {
      state.SkipWithError(error.c_str());
      return false;
    }
    engine->input().holdAxis("Vertical", 1.0f);  // a car drives, so a follow camera follows
    engine->input().holdAxis("Horizontal", 0.3f);
    // Two seconds in: textures and glyphs are loaded, the menus' fades are over.
    for (int i = 0; i < 120; ++i)
      engine->runFrame(1.0f / 60.0f);
    return true;
  }
};

void BM_SceneFrameOffscreen(benchmark::State& state, const char* scene) {
  DrawnScene drawn;
  if (!drawn.open(state, scene)) return;
  for (auto _ : state)
    drawn.engine->runFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}

void BM_SceneDrawOffscreen(benchmark::State& state, const char* scene) {
  DrawnScene drawn;
  if (!drawn.open(state, scene)) return;
  for (auto _ : state)
    drawn.view->redraw();
  state.SetItemsProcessed(state.iterations());
}

// The same drawing in the game window, presented each time (needs a display: run under
// xvfb-run; skipped without one). One window serves every scene, as in the game. The label
// names the renderer SDL chose.
struct WindowRig {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlWindow> window;
  std::string error;

  static WindowRig& get() {
    static WindowRig rig;
    return rig;
  }

 private:
  WindowRig() {
    EngineConfig config;
    config.headless = false;
    config.screen = {1280, 720, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
    RuntimeOptions runtime;
    runtime.memoryStore = true;
    runtime.adsDisabled = true;
    installRuntime(*engine, runtime);
    WindowOptions options;
    options.vsync = false;
    window = SdlWindow::open(*engine, options, error);
  }
};

void BM_SceneDrawWindow(benchmark::State& state, const char* scene) {
  WindowRig& rig = WindowRig::get();
  if (!rig.window) {
    state.SkipWithError(rig.error.c_str());
    return;
  }
  if (!rig.engine->scenes().loadScene(scene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  rig.engine->input().holdAxis("Vertical", 1.0f);
  rig.engine->input().holdAxis("Horizontal", 0.3f);
  for (int i = 0; i < 120; ++i) {
    rig.window->pumpEvents();
    rig.engine->runFrame(1.0f / 60.0f);
  }
  for (auto _ : state) {
    rig.window->pumpEvents();
    rig.window->redraw();
  }
  state.SetLabel(rig.window->rendererName());
  state.SetItemsProcessed(state.iterations());
}

#define PARKING_SCENE_BENCHMARKS(scene)                                                    \
  BENCHMARK_CAPTURE(BM_SceneFrameOffscreen, scene, #scene)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_SceneDrawOffscreen, scene, #scene)->Unit(benchmark::kMillisecond);  \
  BENCHMARK_CAPTURE(BM_SceneDrawWindow, scene, #scene)->Unit(benchmark::kMillisecond)

PARKING_SCENE_BENCHMARKS(demo);
PARKING_SCENE_BENCHMARKS(menu);
PARKING_SCENE_BENCHMARKS(level_select);
PARKING_SCENE_BENCHMARKS(level_1);
PARKING_SCENE_BENCHMARKS(level_12);
PARKING_SCENE_BENCHMARKS(level_17);
PARKING_SCENE_BENCHMARKS(level_21);
PARKING_SCENE_BENCHMARKS(level_23);
PARKING_SCENE_BENCHMARKS(level_24);
PARKING_SCENE_BENCHMARKS(level_28);
// The long lot the follow camera shows in part, alone and with traffic and a gate.
PARKING_SCENE_BENCHMARKS(level_31);
PARKING_SCENE_BENCHMARKS(level_40);

}  // namespace
