#pragma once
// Pictures as the game handles them: 8-bit RGBA rows. Turning file bytes (PNG, JPEG) into a
// picture is a backend's job; the runtime installs the decoder here so that game code, which
// sees platform/ only, can decode what it downloads.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel, straight alpha
};

using PictureDecoder = bool (*)(std::span<const std::uint8_t> bytes, RgbaPicture& out,
                                std::string& error);
void installPictureDecoder(PictureDecoder decoder);
// Decodes PNG or JPEG bytes held in memory. False with the reason in `error` when they are not
// a picture, or when no decoder was installed.
bool decodePictureBytes(std::span<const std::uint8_t> bytes, RgbaPicture& out, std::string& error);
