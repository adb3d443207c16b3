#pragma once
// An engine with every game kind, a real SQLite store and a scene folder of its own in a fresh
// temporary folder, for the scene-change and menu components. Scenes are written as files so
// that loads (also the background ones) go through the real scene loader.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/store_scene.hpp"

struct MenuWorld {
  MenuWorld() { open(); }

  // A new engine on the same store and scenes: the game started again.
  void open() {
    engine.reset();
    EngineConfig config;
    config.assetDir = folder.path();
    engine = std::make_unique<Engine>(gameRegistry(), config);
    engine->prefs().setBackend(openSqlitePreferenceBackend(folder.path() / "store.sqlite"));
  }

  // Writes scenes/NAME.json with the given root objects (a JSON array's inside).
  void scene(const std::string& name, const std::string& objects = "") const {
    std::filesystem::create_directories(folder.path() / "scenes");
    std::ofstream(folder.path() / "scenes" / (name + ".json"))
        << R"({"name": ")" << name << R"(", "objects": [)" << objects << "]}";
  }
  bool load(const std::string& name) { return engine->scenes().loadScene(name); }
  const std::string& active() const { return engine->scenes().activeSceneName(); }
  void frames(int count, float delta = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i)
      engine->runFrame(delta);
  }
  GameObject* find(const std::string& name) const { return engine->find(name); }
  template <class T>
  T& component(const std::string& objectName) const {
    GameObject* o = engine->find(objectName);
    if (!o || !o->getComponent<T>()) throw std::runtime_error("no such component on " + objectName);
    return *o->getComponent<T>();
  }

  TempFolder folder;
  std::unique_ptr<Engine> engine;
};
