/*
 * Counts scaled time while armed and raises the win event once the wait is exceeded.
 */
#include "game/parking/check_doors_behaviour.hpp"

#include "platform/core/engine.hpp"

void checkDoorsBehaviour::doChecking() {
  if (!_startCheckingFlag) {
    _crono = 0.0f;
    return;
  }
  _crono += engine().clock().deltaTime();
  if (_crono > waitSeconds) {
    _startCheckingFlag = false;
    onPlayerWins.Invoke();
  }
}
