#pragma once
// The left-handed layout, on the object that holds the on-screen controls: while the player's
// "left-handed" option is on, every direct child is mirrored across the screen's vertical
// centre line (anchors, pivot, position and turn), so the wheel sits on the right and the pedals
// and gear stick on the left; a child with a leftHandedPlacement goes where that says instead.
// Levels stay as they are. A change made while the game is paused applies once it runs again.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class RectTransform;

class leftHandedLayoutBehaviour : public Component {
 public:
  bool mirrored() const { return mirrored_; }

  void onEnable() override;
  void update() override;

 private:
  void apply(bool mirror);

  struct Placed {
    Ref<RectTransform> rect;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    float rotation;
  };
  std::vector<Placed> original_;
  unsigned seenVersion_ = 0;
  bool mirrored_ = false;
};
