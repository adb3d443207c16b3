#pragma once
// Pictures in and out through SDL2_image: PNG and JPEG files or bytes in memory are read into
// 8-bit RGBA, and pictures are written as compressed PNG. Nothing here needs a window or a
// renderer, so the asset generator, headless screenshots and downloads use it alike.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/image/picture.hpp"

// Decodes a PNG or JPEG held in memory (a download, say). False with the reason in `error`
// when the bytes are not a picture SDL2_image reads.
bool decodePicture(std::span<const std::uint8_t> bytes, RgbaPicture& out, std::string& error);
bool readPictureFile(const std::filesystem::path& file, RgbaPicture& out, std::string& error);

// A compressed PNG of the picture. The bytes depend only on the pixels.
bool encodePng(const RgbaPicture& picture, std::vector<std::uint8_t>& out, std::string& error);
// Writes a compressed PNG; the folder must exist. False with the reason when it cannot.
bool writePngFile(const std::filesystem::path& file, const RgbaPicture& picture,
                  std::string& error);
