/*
 * Loads a stored float and switches two objects by it, so that one is active and the other not; a
 * score equal to minimumScore unlocks.
 */
#include "game/parking/unlock_behaviour.hpp"

#include "game/records/stats_manager.hpp"
#include "platform/core/game_object.hpp"

void unlockBehaviour::readScore() {
  if (!scoreVariable.empty()) _result = StatsManager::GetFloatByName(scoreVariable);
}

void unlockBehaviour::updateItemStatus() {
  if (scoreVariable.empty() || !locked || !unLocked) return;
  const bool open = _result >= minimumScore;
  locked->setActive(!open);
  unLocked->setActive(open);
}
