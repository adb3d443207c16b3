// CPU time per second of the game window at a frame cap, in a level while the car drives or in
// a scene at rest (which drops to the idle rate). Needs a display (run under xvfb-run); one
// window per run. Usage: frame_cap_cpu SCENE 30|60|display [SECONDS] [drive]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/runners/runtime.hpp"
#include "app/runners/window_options.hpp"
#include "backends/sdl/frame_pacer.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the scene for about `seconds` at the cap and prints what it cost.
bool measure(const std::string& scene, int cap, double seconds, bool pressReady) {
  EngineConfig config;
  config.headless = false;
  Engine engine(gameRegistry(), config);
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  runtime.adsDisabled = true;
  installRuntime(engine, runtime);
  WindowOptions options;
  options.frameCap = cap;
  std::string error;
  auto window = SdlWindow::open(engine, options, error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return false;
  }
  if (!engine.scenes().loadScene(scene)) return false;
  window->run(5);  // settle: the first frames load textures
  // A scene at rest is measured once it rests: the menus fade their titles in over a second or
  // so, at the full rate.
  if (!pressReady) window->run(static_cast<long>(2.0 * (cap > 0 ? cap : 60)));
  if (pressReady) {
    // Ready, the countdown, then the throttle held: the car drives for the whole measurement.
    if (GameObject* ready = engine.find("readyButton")) {
      const Vec2 at = PointerSystem::centreOf(*ready);
      engine.pointers().push({1, PointerPhase::Down, at});
      engine.pointers().push({1, PointerPhase::Up, at});
    }
    window->run(static_cast<long>(3.3 * (cap > 0 ? cap : 60)));
    if (GameObject* throttle = engine.find("throttlePedal"))
      engine.pointers().push({2, PointerPhase::Down, PointerSystem::centreOf(*throttle)});
  }
  // A scene at rest runs at the idle rate whatever the cap.
  const int rate = !pressReady ? FramePacer::kIdleRate : cap > 0 ? cap : 60;
  const long frames = static_cast<long>(seconds * rate);
  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = cpuSeconds();
  const long shown0 = window->framesPresented();
  window->run(frames);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = cpuSeconds() - cpu0;
  std::printf(
      "%-12s cap %-7s %5.2f s: %5.1f frames/s run, %5.1f drawn/s, CPU %.3f s per second%s\n",
      scene.c_str(), cap > 0 ? std::to_string(cap).c_str() : "display", wall,
      static_cast<double>(frames) / wall,
      static_cast<double>(window->framesPresented() - shown0) / wall, cpu / wall,
      window->idle() ? " (idle at the end)" : "");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: frame_cap_cpu SCENE 30|60|display [SECONDS] [drive]\n");
    return 2;
  }
  const std::string cap = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 3.0;
  const bool drive = argc > 4 && std::string(argv[4]) == "drive";
  return measure(argv[1], cap == "display" ? 0 : std::atoi(cap.c_str()), seconds, drive) ? 0 : 1;
}
