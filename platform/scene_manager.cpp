/*
 * Builds scene file paths under the configured asset directory and keeps a background load's
 * worker from outliving its AsyncSceneLoad object.
 */
#include "platform/scene_manager.hpp"
#include "platform/engine.hpp"
SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;
// Blocks until the worker has finished, so it cannot go on using a destroyed object.
AsyncSceneLoad::~AsyncSceneLoad() { if (worker_.joinable()) worker_.join(); }
float AsyncSceneLoad::progress() const { return done_ ? 1.0f : 0.0f; }
// The name "intro" gives assetDir/scenes/intro.json.
std::filesystem::path SceneManager::scenePath(std::string_view name) const { return engine_.config().assetDir / "scenes" / (std::string(name) + ".json"); }
bool SceneManager::loadScene(std::string_view) { return false; }
std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view) { return {}; }
bool SceneManager::loadSceneFromText(std::string_view, std::string_view) { return false; }
void SceneManager::applyPending() {}
std::vector<std::string> SceneManager::checkFile(const std::filesystem::path&) const { return {}; }
