#pragma once
// After the last level the win panel says so instead of sending the player on to the first
// level again: when no scene "level_" + (N + 1) ships, check() hides `nextButton` and shows
// `lastLevelPanel` (its "Last level done" title and a way to the level selection).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class levelProgressBehaviour;

class lastLevelBehaviour : public Component {
 public:
  Ref<levelProgressBehaviour> progress;
  Ref<GameObject> nextButton;
  Ref<GameObject> lastLevelPanel;
  Ref<GameObject> winTitle;  // hidden under the panel's own title

  void check();
  bool wasLast() const { return _last; }

 private:
  friend void register_last_level(ComponentRegistry& registry);
  bool _last = false;
};

void register_last_level(ComponentRegistry& registry);
