/*
 * Decides from the scene files whether a next level exists and switches the win panel's objects to
 * match.
 */
#include "game/parking/last_level_behaviour.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "game/parking/level_progress_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"

void lastLevelBehaviour::check() {
  const levelProgressBehaviour* level = progress.get();
  // Without a level, or at the highest number allowed, the objects and _last stay as they were.
  if (!level || level->levelNumber >= levelProgressBehaviour::kMaxLevelNumber) return;
  const std::string next = "level_" + std::to_string(level->levelNumber + 1);
  std::error_code ec;
  // With an error code, exists() answers false on a failed lookup and does not throw, so a failure
  // counts as the last level.
  _last = !std::filesystem::exists(engine().scenes().scenePath(next), ec);
  if (GameObject* button = nextButton.get()) button->setActive(!_last);
  if (GameObject* panel = lastLevelPanel.get()) panel->setActive(_last);
  if (GameObject* title = winTitle.get()) title->setActive(!_last);
}

void register_last_level(ComponentRegistry& registry) {
  using L = lastLevelBehaviour;
  registry.kind<L>("lastLevelBehaviour")
      .field("progress", &L::progress)
      .field("nextButton", &L::nextButton)
      .field("lastLevelPanel", &L::lastLevelPanel)
      .field("winTitle", &L::winTitle)
      .state("_last", &L::_last)
      .operation("check", &L::check);
}
