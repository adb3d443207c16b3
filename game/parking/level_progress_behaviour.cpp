#include "game/parking/level_progress_behaviour.hpp"

#include <limits>
#include <string>

#include "game/parking/parking_detector_behaviour.hpp"
#include "game/parking/parking_slot_behaviour.hpp"
#include "game/records/stats_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/math.hpp"

void levelProgressBehaviour::noteCompletedSlot() {
  if (!detector) {
    const auto all = engine().findAll<parkingDetectorBehaviour>();
    if (!all.empty()) detector = all.front();
  }
  if (!detector) return;
  if (const parkingSlotBehaviour* slot = detector->parkingSlot())
    _earnedStars = mathf::clamp(static_cast<int>(slot->stars), 0, 3);
}

void levelProgressBehaviour::saveProgress() {
  // Set from code the number may be anything: the next level is computed without overflow.
  const int next = levelNumber < std::numeric_limits<int>::max() ? levelNumber + 1 : levelNumber;
  // Both compared by the store as it writes (another game may have raised them meanwhile).
  StatsManager::setIntByNameIfHigher("level", next);
  StatsManager::setIntByNameIfHigher("level_" + std::to_string(levelNumber) + "_stars",
                                     _earnedStars);
  for (std::size_t i = 0; i < starObjects.size(); ++i)
    if (GameObject* star = starObjects[i].get())
      star->setActive(static_cast<int>(i) < _earnedStars);
}
