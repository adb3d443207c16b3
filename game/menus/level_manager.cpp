#include "game/menus/level_manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/toast.hpp"
#include "platform/util/log.hpp"

namespace {
// A failed load is said on screen longer than a toast usually stays: the player did not expect it.
constexpr float kLoadFailureSeconds = 4.0f;

// One per engine, as its service: the engine's loader, and the scene that is to follow its
// loading scene.
struct LevelLoading {
  Ref<LevelManager> loader;
  std::string levelName;
};

const LevelLoading* findLevelLoading() {
  Engine* engine = Engine::current();
  return engine ? engine->services().get<LevelLoading>() : nullptr;
}

LevelLoading* levelLoading() {
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  if (LevelLoading* loading = engine->services().get<LevelLoading>()) return loading;
  return &engine->services().install(std::make_shared<LevelLoading>());
}
}  // namespace

LevelManager* LevelManager::Instance() {
  LevelLoading* loading = levelLoading();
  LevelManager* manager = loading ? loading->loader.get() : nullptr;
  if (!manager && loading) {
    GameObject& object = Engine::current()->createObject("LevelManager");
    manager = &object.addComponent<LevelManager>();
    loading->loader = manager;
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

const std::string& LevelManager::loadingLevel() {
  static const std::string kNone;
  const LevelLoading* loading = findLevelLoading();
  return loading ? loading->levelName : kNone;
}

void LevelManager::setLoadingLevel(std::string name) {
  if (LevelLoading* loading = levelLoading()) loading->levelName = std::move(name);
}

float LevelManager::sharedTargetProgress() {
  const LevelLoading* loading = findLevelLoading();
  const LevelManager* manager = loading ? loading->loader.get() : nullptr;
  return manager ? manager->targetProgress() : 0.0f;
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
  showToast(engine(), "Could not load \"" + name + "\"", kLoadFailureSeconds);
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
