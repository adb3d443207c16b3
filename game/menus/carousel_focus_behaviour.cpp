/*
 * Synchronises two values that can each change on their own, the navigation's focused object and
 * the carousel's chosen index. Each update compares both with what the previous one remembered, to
 * tell which side moved, and copies that side to the other. If both moved in one frame, a focus
 * that landed on an element wins.
 */
#include "game/menus/carousel_focus_behaviour.hpp"

#include "game/menus/carousel_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/focus_navigation.hpp"

GameObject* carouselFocusBehaviour::elementAt(int index) const {
  if (!carousel || index < 0 || index >= static_cast<int>(carousel->carouselElements.size()))
    return nullptr;
  return carousel->carouselElements[static_cast<std::size_t>(index)].get();
}

int carouselFocusBehaviour::indexOf(const GameObject* object) const {
  if (!carousel || !object) return -1;
  for (std::size_t i = 0; i < carousel->carouselElements.size(); ++i)
    if (carousel->carouselElements[i].get() == object) return static_cast<int>(i);
  return -1;
}

void carouselFocusBehaviour::start() {
  FocusNavigation* navigation = FocusNavigation::of(engine());
  if (!navigation || !carousel) return;
  if (GameObject* chosen = elementAt(carousel->indexNearestElement))
    navigation->focus(chosen, false);
  // Remembers the state after focusing, so the first update doesn't take this initial focus for a
  // key press.
  last_focus_ = navigation->focused();
  last_index_ = carousel->indexNearestElement;
}

void carouselFocusBehaviour::update() {
  FocusNavigation* navigation = FocusNavigation::of(engine());
  if (!navigation || !carousel) return;
  GameObject* focused = navigation->focused();
  const int focusedIndex = indexOf(focused);
  if (focused != last_focus_.get() && focusedIndex >= 0) {
    // The index changes here too, but it is remembered below, so the next update sees no step.
    carousel->indexNearestElement = focusedIndex;  // a key moved the focus onto a level
  } else if (carousel->indexNearestElement != last_index_ && focusedIndex >= 0) {
    // Reached only while the focus is on an element, so a step never takes it from a control
    // outside the carousel. An index of -1 finds no element and leaves the focus alone.
    if (GameObject* chosen = elementAt(carousel->indexNearestElement))
      navigation->focus(chosen, navigation->shown());  // a step or a drag chose another level
  }
  last_focus_ = navigation->focused();
  last_index_ = carousel->indexNearestElement;
}

void register_carousel_focus(ComponentRegistry& registry) {
  registry.kind<carouselFocusBehaviour>("carouselFocusBehaviour")
      .field("carousel", &carouselFocusBehaviour::carousel);
}
