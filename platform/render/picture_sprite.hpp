#pragma once
// Sprites made at run time from pictures (downloaded product pictures): the pixels of a
// rectangle of the picture and a pivot. Images stretch a sprite over their rectangle; sprite
// renderers place the pivot on their object.
#include <optional>
#include <string>

#include "platform/image/picture.hpp"
#include "platform/scene/asset_refs.hpp"
#include "platform/util/math.hpp"

// A rectangle of a picture in pixels, x from the left edge and y from the bottom edge.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct SpritePicture {
  RgbaPicture pixels;      // the rectangle's pixels only, rows top to bottom
  Vec2 pivot{0.5f, 0.5f};  // fractions of the rectangle, from its lower-left corner
};

// The sprite showing `rect` of `picture`; nothing (with the reason) when the rectangle is empty
// or leaves the picture.
std::optional<Sprite> makeSprite(const RgbaPicture& picture, PixelRect rect, Vec2 pivot,
                                 std::string* error = nullptr);
// The sprite showing all of `picture`, which it takes over without a copy (a downloaded picture
// may be 64 MiB); nothing when the picture holds no pixels.
std::optional<Sprite> makeSprite(RgbaPicture&& picture, Vec2 pivot);
