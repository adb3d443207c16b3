#include "game/menus/level_manager.hpp"

#include "game/menus/screen_message.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"

Ref<LevelManager> LevelManager::instance;
std::string LevelManager::levelName;

LevelManager* LevelManager::Instance() {
  Engine* engine = Engine::current();
  LevelManager* manager = instance.get();
  // A loader left over from another engine (tests run several in turn) does not count.
  if (manager && &manager->engine() != engine) manager = nullptr;
  if (!manager && engine) {
    GameObject& object = engine->createObject("LevelManager");
    manager = &object.addComponent<LevelManager>();
    instance = manager;
  }
  if (!manager) Log::error("An instance of is needed in the scene, but there is none.");
  return manager;
}

void LevelManager::Load(const std::string& name) {
  LevelManager* manager = Instance();
  if (!manager) return;
  manager->gameObject().dontDestroyOnLoad();
  manager->origin_ = manager->engine().scenes().activeSceneName();
  setLoadingLevel(name);
  manager->startRoutine(manager->LoadingScene());
}

float LevelManager::targetProgress() const {
  return target_ && !target_->isDone() ? target_->progress() : 0.0f;
}

float LevelManager::sharedTargetProgress() {
  const LevelManager* manager = instance.get();
  return manager && &manager->engine() == Engine::current() ? manager->targetProgress() : 0.0f;
}

Routine LevelManager::LoadingScene() {
  const std::shared_ptr<AsyncSceneLoad> aOperation = engine().scenes().loadSceneAsync("loading");
  // A load that cannot happen (no such scene, a bad file) was reported by the scene loader;
  // the current scene stays.
  while (!aOperation->isDone()) {
    if (aOperation->failed()) {
      loadFailed("loading", false);
      co_return;
    }
    co_await WaitForFrame{};
  }
  startRoutine(LoadTargetScene(loadingLevel()));
}

Routine LevelManager::LoadTargetScene(std::string name) {
  const std::shared_ptr<AsyncSceneLoad> aOperation = engine().scenes().loadSceneAsync(name);
  aOperation->allowSceneActivation = false;
  target_ = aOperation;
  _activationProgress = 0.0f;
  while (!aOperation->isDone()) {
    if (aOperation->failed()) {  // reported by the loader in the log
      loadFailed(name, true);
      co_return;
    }
    if (const float progress = aOperation->progress(); progress >= kActivationProgress) {
      if (!aOperation->allowSceneActivation) _activationProgress = progress;
      aOperation->allowSceneActivation = true;
    }
    co_await WaitForFrame{};
  }
}

void LevelManager::loadFailed(const std::string& name, bool fromLoadingScene) {
  showScreenMessage(engine(), "Could not load \"" + name + "\"");
  if (!fromLoadingScene) return;  // still on the scene it started from
  // The loading scene would stay for good: back to where the player was, else the menu.
  SceneManager& scenes = engine().scenes();
  if (origin_.empty() || origin_ == "loading" || !scenes.loadScene(origin_))
    scenes.loadScene("menu");
}

void register_level_manager(ComponentRegistry& registry) {
  registry.kind<LevelManager>("LevelManager")
      .property("loadingLevel", [](const LevelManager&) { return LevelManager::loadingLevel(); })
      .property("targetProgress", [](const LevelManager& m) { return m.targetProgress(); })
      .property("_activationProgress", [](const LevelManager& m) { return m.activationProgress(); })
      .operationFn("Load", ArgKind::String, [](LevelManager&, const OperationArg& a) {
        LevelManager::Load(std::get<std::string>(a));
      });
}
