#pragma once
// Draws a sprite centred on its object, `size` world units large before the object's scale.
#include "platform/core/component.hpp"
#include "platform/scene/asset_refs.hpp"
#include "platform/util/math.hpp"

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  Vec2 size{1.0f, 1.0f};
};
