/*
 * Compares a stored score with a minimum and activates one of two objects; a score equal to the
 * minimum unlocks.
 */
#include "parking/unlock_behaviour.hpp"

#include "platform/core/game_object.hpp"
#include "records/stats_manager.hpp"

void unlockBehaviour::readScore() {
  if (!scoreVariable.empty()) _result = StatsManager::GetFloatByName(scoreVariable);
}

void unlockBehaviour::updateItemStatus() {
  if (scoreVariable.empty() || !locked || !unLocked) return;
  const bool open = _result >= minimumScore;
  locked->setActive(!open);
  unLocked->setActive(open);
}
