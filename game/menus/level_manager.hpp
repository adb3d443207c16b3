#pragma once
// The class-wide scene loader. A change goes through the scene "loading": that scene replaces
// the current one first, then the target is loaded in the background with its activation held
// back until its load reports 0.9. The loader lives on its own scene object, "LevelManager",
// created on first use and kept across scene changes so that its routines outlive both scenes.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class AsyncSceneLoad;
class ComponentRegistry;

class LevelManager : public Component {
 public:
  // The progress at which a held-back load is ready to be activated.
  static constexpr float kActivationProgress = 0.9f;

  // The shared loader of the running engine, created on first use; null (after an error) when
  // there is no engine to create it in.
  static LevelManager* Instance();
  // The scene that is to follow the loading scene (the name given to the running engine's
  // latest Load; "" before one).
  static const std::string& loadingLevel();
  static void setLoadingLevel(std::string name);
  // Starts a change to `name` through the loading scene.
  static void Load(const std::string& name);

  // Progress (0..1) of the target scene's background load; 0 while none runs. The loading
  // screen shows it.
  float targetProgress() const;
  // The latest background load of a target scene (kept once done), or null.
  const AsyncSceneLoad* targetLoad() const { return target_.get(); }
  // The same for the shared loader, without creating one (0 when there is none).
  static float sharedTargetProgress();

  Routine LoadingScene();
  Routine LoadTargetScene(std::string name);
  float activationProgress() const { return _activationProgress; }
  // The scene the latest Load started from: a load that fails goes back to it.

 private:
  // Says on screen that `name` could not be loaded and, from the loading scene, goes back to
  // the scene the load started from.
  void loadFailed(const std::string& name, bool fromLoadingScene);

  std::shared_ptr<AsyncSceneLoad> target_;
  std::string origin_;
  // The progress at which the latest target was let in (traces show it).
  float _activationProgress = 0.0f;
};

void register_level_manager(ComponentRegistry& registry);
