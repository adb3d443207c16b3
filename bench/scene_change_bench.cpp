// A scene change as the player makes it: the menu's Play-to-level road, menu -> loading ->
// level_1, through LevelManager with the level read in the background. Reports the frames and
// milliseconds the change takes and the worst main-thread frame while it runs (the frame
// budget at 60 Hz is 16.7 ms). Frames are paced at 60 Hz as in the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/runners/runtime.hpp"
#include "game/menus/level_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

using Clock = std::chrono::steady_clock;

void MenuToLevelThroughLoading(benchmark::State& state) {
  double frames = 0, totalMs = 0, worstMs = 0, runs = 0;
  for (auto _ : state) {
    Engine engine(gameRegistry());
    RuntimeOptions runtime;
    runtime.memoryStore = true;
    runtime.adsDisabled = true;
    installRuntime(engine, runtime);
    engine.scenes().loadScene("menu");
    engine.runFrame(1.0f / 60.0f);

    const auto start = Clock::now();
    LevelManager::Load("level_1");
    int count = 0;
    double worst = 0;
    while (engine.scenes().activeSceneName() != "level_1" && count < 6000) {
      const auto frameStart = Clock::now();
      engine.runFrame(1.0f / 60.0f);
      const auto frameEnd = Clock::now();
      worst =
          std::max(worst, std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
      ++count;
      // The rest of a 60 Hz frame, as vsync would leave it to the loader's thread.
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    frames += count;
    worstMs = std::max(worstMs, worst);
    runs += 1;
  }
  state.counters["frames"] = frames / runs;
  state.counters["change_ms"] = totalMs / runs;
  state.counters["worst_frame_ms"] = worstMs;
}
BENCHMARK(MenuToLevelThroughLoading)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
