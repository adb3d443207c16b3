// Reading and checking a scene file (no build), and a whole load with the build, for the shipped
// level and for a large generated scene: what the loader's checks cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_plan.hpp"

namespace {

// PARKING_BENCH_SCENE names another file, e.g. to compare trees on the same scene.
std::string shippedScene(const std::string& name) {
  const char* other = std::getenv("PARKING_BENCH_SCENE");
  std::ifstream in(other ? std::string(other)
                         : std::string(PARKING_ASSET_DIR) + "/scenes/" + name + ".json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A lot of walls, each with a button whose click sets a field of the next one.
std::string largeScene(int walls) {
  std::string text = R"({"objects": [{"name": "Canvas", "components": [{"kind": "Canvas"}],
    "children": [)";
  for (int i = 0; i < walls; ++i) {
    const std::string n = std::to_string(i), next = std::to_string((i + 1) % walls);
    text += (i ? "," : "") + std::string(R"({"name": "b)") + n +
            R"(", "transform": {"position": [)" + n + R"(, 2], "rotation": 15, "scale": [1, 2]},
      "components": [{"kind": "RectTransform"}, {"kind": "Image", "color": [1, 0.5, 0.25]},
        {"kind": "Button", "onClick": [{"target": "/Canvas/b)" +
            next + R"(", "kind": "Image", "set": "fillAmount", "arg": 0.5}]}]})";
  }
  return text + "]}]}";
}

void checkScene(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto parsed = parseScene("bench.json", text, gameRegistry());
    if (!parsed.plan) state.SkipWithError("the scene was refused");
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CheckScene(benchmark::State& state) {
  checkScene(state, shippedScene("demo"));
}
BENCHMARK(BM_CheckScene)->Unit(benchmark::kMillisecond);

void BM_CheckLargeScene(benchmark::State& state) {
  checkScene(state, largeScene(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CheckLargeScene)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
  const std::string text = shippedScene("demo");
  EngineConfig config;
  Engine engine(gameRegistry(), config);
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  installRuntime(engine, runtime);
  for (auto _ : state)
    if (!engine.scenes().loadSceneFromText("bench", text)) state.SkipWithError("refused");
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
