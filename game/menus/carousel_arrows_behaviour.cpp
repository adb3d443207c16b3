/*
 * Compares the carousel's chosen index with both ends of its element list on each update and
 * switches the arrows to match; it reads the carousel but never changes it.
 */
#include "game/menus/carousel_arrows_behaviour.hpp"

#include "game/menus/carousel_behaviour.hpp"
#include "platform/core/game_object.hpp"
#include "platform/scene/registry.hpp"

namespace {
// Calls setActive only on a real change; an unset arrow is skipped.
void showIfChanged(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get(); o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void carouselArrowsBehaviour::update() {
  const carouselBehaviour* c = carousel.get();
  if (!c) return;
  // The cast precedes the subtraction so that an empty list gives -1 instead of wrapping round;
  // with index 0 both arrows then hide.
  const int last = static_cast<int>(c->carouselElements.size()) - 1;
  showIfChanged(previousArrow, c->indexNearestElement > 0);
  showIfChanged(nextArrow, c->indexNearestElement < last);
}

void register_carousel_arrows(ComponentRegistry& registry) {
  using A = carouselArrowsBehaviour;
  registry.kind<A>("carouselArrowsBehaviour")
      .field("carousel", &A::carousel)
      .field("previousArrow", &A::previousArrow)
      .field("nextArrow", &A::nextArrow);
}
