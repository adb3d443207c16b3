#pragma once
// Pictures as the game handles them: 8-bit RGBA rows. Files and downloads are decoded into them
// by a backend (backends/picture, on SDL2_image).
#include <cstdint>
#include <vector>

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel, straight alpha
};
