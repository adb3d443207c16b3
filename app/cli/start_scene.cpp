/*
 * Sends a start scene given as a path to the scene manager's file loader, and a plain name to its
 * loading by name.
 */
#include "app/cli/start_scene.hpp"

#include <filesystem>

#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"

bool isScenePath(const std::string& scene) {
  return scene.find('/') != std::string::npos || scene.ends_with(".json");
}

bool loadStartScene(Engine& engine, const std::string& scene) {
  if (isScenePath(scene)) return engine.scenes().loadSceneFile(scene);
  return engine.scenes().loadScene(scene);
}
