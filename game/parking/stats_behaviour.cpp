#include "game/parking/stats_behaviour.hpp"

#include <cmath>

#include "game/records/stats_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/format.hpp"

void statsBehaviour::onEnable() {
  if (setStarsOnAwake) {
    _result = StatsManager::GetFloatByName(statsVariableName);
    activeStars();
  }
  if (setScoreOnAwake) setScoreText();
}

void statsBehaviour::setStartingTime() {
  _startingTime = engine().clock().time();
  _timing = true;
}

void statsBehaviour::setEndingTime() {
  _endingTime = engine().clock().time();
  _timing = false;
}

// The comparison with the stored best is the store's, made as it writes: another game on the
// same store may have stored a better one since this level started.
void statsBehaviour::calculateAndSaveTime() {
  _result = _endingTime - _startingTime;
  if (_result > 0.0f) StatsManager::setFloatByNameIfLowerOrNone(statsVariableName, _result);
}

void statsBehaviour::saveScore() {
  StatsManager::setFloatByNameIfHigher(statsVariableName, _result);
}

void statsBehaviour::getScore() {
  _result = StatsManager::GetFloatByName(statsVariableName);
}

void statsBehaviour::activeStars() {
  GameObject* stars[] = {star1.get(), star2.get(), star3.get()};
  for (GameObject* s : stars)
    if (!s) return;
  for (GameObject* s : stars)
    s->setActive(false);
  // Truncated towards zero; a quotient outside 1..3 (a zero pointsPerStar included) shows none.
  const float perStar = std::trunc(_result / pointsPerStar);
  if (!(perStar >= 1.0f && perStar <= 3.0f)) return;
  const int count = static_cast<int>(perStar);
  for (int i = 0; i < count; ++i)
    stars[i]->setActive(true);
}

void statsBehaviour::setScoreText() {
  if (TextLabel* label = score.get()) label->setText(formatNumber(_result, "0000"));
}
