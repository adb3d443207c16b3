#include "game/menus/loading_progress_behaviour.hpp"

#include "game/menus/level_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"

void loadingProgressBehaviour::awake() {
  // Before the first frame is drawn: the bar the scene data sets up is not the load's progress.
  showProgress();
}

void loadingProgressBehaviour::showProgress() {
  // The held-back load stops at 0.9 until it is let in: shown as a full bar.
  const float progress = LevelManager::sharedTargetProgress() / LevelManager::kActivationProgress;
  if (progress > shown_) shown_ = progress;
  if (bar) bar->setFillAmount(shown_);
}

void loadingProgressBehaviour::update() {
  showProgress();
  if (wheel) wheel->transform().rotate(turnDegreesPerSecond * engine().clock().unscaledDeltaTime());
}

void register_loading_progress(ComponentRegistry& registry) {
  using L = loadingProgressBehaviour;
  registry.kind<L>("loadingProgressBehaviour")
      .field("bar", &L::bar)
      .field("wheel", &L::wheel)
      .field("turnDegreesPerSecond", &L::turnDegreesPerSecond);
}
