#pragma once
// A clickable UI element: a press (down and up on it, not turned into a scroll drag) invokes
// onClick while it is interactable.
#include "platform/core/component.hpp"
#include "platform/core/scene_event.hpp"

class Button : public Component {
 public:
  SceneEvent onClick;
  bool interactable = true;

  // Invokes onClick as a press would (scripts, keyboard).
  void click();
  bool pressed() const { return pressed_count_ > 0; }

  // Pointer system only.
  void pointerDown() { ++pressed_count_; }
  void pointerUp() {
    if (pressed_count_ > 0) --pressed_count_;
  }

 private:
  int pressed_count_ = 0;
};
