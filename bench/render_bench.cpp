// Frame time of the demo scene with its rendering, offscreen in software at 1280x720: the whole
// Engine::runFrame (input, updates, follow camera, layout) plus drawing every sprite, line and
// UI element.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/runtime.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

void BM_DemoFrameOffscreen(benchmark::State& state) {
  EngineConfig config;
  config.screen = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 96.0f};
  Engine engine(gameRegistry(), config);
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  installRuntime(engine, runtime);
  if (!engine.scenes().loadScene("demo")) {
    state.SkipWithError("the demo scene does not load");
    return;
  }
  std::string error;
  auto view = OffscreenView::create(engine, error);
  if (!view) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.input().holdAxis("Vertical", 1.0f);  // the car drives, so the camera follows
  engine.input().holdAxis("Horizontal", 0.3f);
  engine.runFrame(1.0f / 60.0f);  // first frame loads textures and glyphs
  for (auto _ : state)
    engine.runFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DemoFrameOffscreen)->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace
