#include "fuzz/fuzz_harness.hpp"

#include <string>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_runner.hpp"
#include "app/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"

namespace {
constexpr int kFrames = 3;
constexpr int kScriptFrames = 30;

EngineConfig headlessConfig() {
  EngineConfig config;
  config.headless = true;
  return config;
}
}  // namespace

bool loadSceneInput(std::string_view bytes) {
  LogCapture quiet;
  Engine engine(gameRegistry(), headlessConfig());
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  installRuntime(engine, runtime);
  if (!engine.scenes().loadSceneFromText("fuzz.json", bytes)) return false;
  for (int i = 0; i < kFrames; ++i)
    engine.runFrame(1.0f / 60.0f);
  return true;
}

bool playScriptInput(std::string_view bytes) {
  LogCapture quiet;
  // The runner reads scripts from files, as a designer gives them.
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("parking-fuzz-" + std::to_string(getpid()) + ".txt");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << std::string(bytes.data(), bytes.size());
  HeadlessOptions options;
  options.scene = "demo";
  options.frames = kScriptFrames;
  options.inputFile = file;
  options.trace = {"/world/box", "/world:GameObject.active"};
  options.runtime.memoryStore = true;
  options.runtime.adsDisabled = true;
  std::ostringstream trace;
  return runHeadless(options, trace) == 0;
}
