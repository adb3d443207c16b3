#pragma once
// PNG files of 8-bit RGBA pictures: the asset generator and screenshots write them, the renderer
// reads them. Writing uses stored (uncompressed) deflate blocks after the usual row filters;
// reading handles any non-interlaced 8-bit greyscale, RGB, palette or RGBA file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel, straight alpha
};

std::vector<std::uint8_t> encodePng(const RgbaPicture& picture);
// False with a reason in `error` when the bytes are not a PNG this reader handles.
bool decodePng(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error);

bool writePngFile(const std::filesystem::path& file, const RgbaPicture& picture,
                  std::string& error);
bool readPngFile(const std::filesystem::path& file, RgbaPicture& out, std::string& error);
