/*
 * Deactivates the tip's object on enabling if the store marks it as seen or the slots give no
 * choice, and sets that mark on a win where they do.
 */
#include "game/parking/slot_stars_tip_behaviour.hpp"

#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"

bool slotStarsTipBehaviour::choiceOfSlots() const {
  bool seen = false;
  parkingStars first = parkingStars::none;
  for (const parkingSlotBehaviour* slot : engine().findAll<parkingSlotBehaviour>()) {
    // The first slot only supplies the value to compare with, so a level with one slot or none has
    // no choice.
    if (!seen) {
      first = slot->stars;
      seen = true;
    } else if (slot->stars != first) {
      return true;
    }
  }
  return false;
}

void slotStarsTipBehaviour::onEnable() {
  if (engine().prefs().getInt(kSeenKey) != 0 || !choiceOfSlots()) gameObject().setActive(false);
}

void slotStarsTipBehaviour::noteWin() {
  if (engine().prefs().getInt(kSeenKey) == 0 && choiceOfSlots())
    engine().prefs().setInt(kSeenKey, 1);
}

void register_slot_stars_tip(ComponentRegistry& registry) {
  registry.kind<slotStarsTipBehaviour>("slotStarsTipBehaviour")
      .operation("noteWin", &slotStarsTipBehaviour::noteWin);
}
