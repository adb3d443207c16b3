#pragma once
// A headless game engine for the car's components, and a way to add a component with its fields
// set before it is enabled, as the scene loader does.
#include <cmath>
#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"

struct VehicleWorld {
  VehicleWorld() {
    EngineConfig config;
    config.screen = {1280, 720, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
  }

  // Adds T to the object while it is inactive, lets `setup` fill in the fields, then activates it.
  template <class T, class Setup>
  T& add(GameObject& object, Setup setup) {
    const bool wasActive = object.activeSelf();
    object.setActive(false);
    T& c = object.addComponent<T>();
    setup(c);
    object.setActive(wasActive);
    return c;
  }

  // A field or private state as traces read it, by its registered name.
  static nlohmann::json read(const Component& c, const std::string& name) {
    const FieldInfo* f = c.kind() ? c.kind()->field(name) : nullptr;
    return f ? f->read(c) : nlohmann::json();
  }
  static float number(const Component& c, const std::string& name) {
    const auto j = read(c, name);
    return j.is_number() ? j.get<float>() : std::nanf("");
  }

  void frames(int count, float delta) {
    for (int i = 0; i < count; ++i)
      engine->runFrame(delta);
  }

  std::unique_ptr<Engine> engine;
};
