/*
 * Shows a slot's rating by switching on at most one of three star children, which are looked up by
 * name while their references are empty.
 */
#include "game/parking/parking_slot_behaviour.hpp"

#include "platform/core/game_object.hpp"

namespace {
void findIfEmpty(Ref<GameObject>& ref, const GameObject& slot, const char* childName) {
  if (!ref) ref = slot.findChild(childName);
}
void showIf(const Ref<GameObject>& ref, bool shown) {
  if (GameObject* o = ref.get()) o->setActive(shown);
}
}  // namespace

void parkingSlotBehaviour::setStars(parkingStars value) {
  findIfEmpty(_oneStar, gameObject(), "oneStar");
  findIfEmpty(_twoStars, gameObject(), "twoStars");
  findIfEmpty(_threeStars, gameObject(), "threeStars");
  // The rating none matches no child, so all three are hidden; a child that was not found is
  // skipped.
  showIf(_oneStar, value == parkingStars::oneStar);
  showIf(_twoStars, value == parkingStars::twoStars);
  showIf(_threeStars, value == parkingStars::threeStars);
}
