#pragma once
// An engine with every game kind on a screen of the given size, its store in memory and no ads:
// for tests that load shipped scenes in-process and look at their layout.
#include <memory>

#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"

inline std::unique_ptr<Engine> screenEngine(int width, int height) {
  EngineConfig config;
  config.screen = {width, height, 96.0f};
  auto engine = std::make_unique<Engine>(gameRegistry(), config);
  RuntimeOptions options;
  options.memoryStore = true;
  options.adsDisabled = true;
  installRuntime(*engine, options);
  return engine;
}
