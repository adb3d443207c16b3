#pragma once
// Where a control stands in the left-handed layout, when a plain mirror image of its usual
// place would not do (the pedal group is wider than the wheel's corner that every level keeps
// clear, so the left-handed layout packs it into that corner instead). The rectangle is
// anchored at one point (`anchor`, 0..1 of the screen), offset by `position` in canvas units,
// `size` wide and high (0 by 0 keeps its usual size), around `pivot`.
#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class leftHandedPlacement : public Component {
 public:
  Vec2 anchor{0.0f, 0.0f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size;
};
