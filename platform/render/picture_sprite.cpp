/*
 * Builds sprites that carry their own pixels, either by copying a rectangle out of a picture or by
 * taking over a whole one. Both check the sizes against the pixel buffer, at four bytes a pixel,
 * before touching it.
 */
#include "platform/render/picture_sprite.hpp"

#include <algorithm>
#include <memory>

std::optional<Sprite> makeSprite(const RgbaPicture& picture, PixelRect rect, Vec2 pivot,
                                 std::string* error) {
  // Positions are compared with the difference of the sizes, because rect.x + rect.width could
  // overflow an int.
  const bool inside =
      rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
      rect.x <= picture.width - rect.width && rect.y <= picture.height - rect.height &&
      picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 4;
  if (!inside) {
    if (error)
      *error = "the rectangle " + std::to_string(rect.width) + "x" + std::to_string(rect.height) +
               " at (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
               ") is not inside the " + std::to_string(picture.width) + "x" +
               std::to_string(picture.height) + " picture";
    return std::nullopt;
  }
  auto made = std::make_shared<SpritePicture>();
  made->pivot = pivot;
  made->pixels.width = rect.width;
  made->pixels.height = rect.height;
  made->pixels.pixels.resize(static_cast<std::size_t>(rect.width) * rect.height * 4);
  // Rows are stored top to bottom; the rectangle's y counts from the bottom.
  const int top = picture.height - rect.y - rect.height;
  const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * 4;
  // In a picture 10 high, a rectangle with y 2 and height 3 has top = 10 - 2 - 3 = 5, so rows 5 to
  // 7 are copied, the upper one first.
  for (int row = 0; row < rect.height; ++row) {
    const auto* from =
        picture.pixels.data() + (static_cast<std::size_t>(top + row) * picture.width + rect.x) * 4;
    std::copy(from, from + rowBytes, made->pixels.pixels.data() + row * rowBytes);
  }
  Sprite sprite;
  sprite.name = "(picture " + std::to_string(rect.width) + "x" + std::to_string(rect.height) + ")";
  sprite.picture = std::move(made);
  return sprite;
}

std::optional<Sprite> makeSprite(RgbaPicture&& picture, Vec2 pivot) {
  // Checked before the move, so a refused picture keeps its pixels.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
    return std::nullopt;
  auto made = std::make_shared<SpritePicture>();
  made->pivot = pivot;
  made->pixels = std::move(picture);
  Sprite sprite;
  // The size is read from made->pixels because picture has been moved from by now.
  sprite.name = "(picture " + std::to_string(made->pixels.width) + "x" +
                std::to_string(made->pixels.height) + ")";
  sprite.picture = std::move(made);
  return sprite;
}
