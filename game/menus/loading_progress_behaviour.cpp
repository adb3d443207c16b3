#include "game/menus/loading_progress_behaviour.hpp"

#include "game/menus/level_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"

void loadingProgressBehaviour::update() {
  // The held-back load stops at 0.9 until it is let in: shown as a full bar.
  const float progress = LevelManager::sharedTargetProgress() / LevelManager::kActivationProgress;
  if (bar) bar->setFillAmount(progress);
  if (wheel) wheel->transform().rotate(turnDegreesPerSecond * engine().clock().unscaledDeltaTime());
}

void register_loading_progress(ComponentRegistry& registry) {
  using L = loadingProgressBehaviour;
  registry.kind<L>("loadingProgressBehaviour")
      .field("bar", &L::bar)
      .field("wheel", &L::wheel)
      .field("turnDegreesPerSecond", &L::turnDegreesPerSecond);
}
