/*
 * Compares the stored "level" with 2: 1 holds ads back, 2 lets them show.
 */
#include "game/online/first_win_ad_gate.hpp"

#include "platform/core/engine.hpp"

bool adsMayShow(Engine& engine) {
  return engine.prefs().getInt("level") >= 2;
}
