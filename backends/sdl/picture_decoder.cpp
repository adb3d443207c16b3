/*
 * Checks downloaded bytes for their type, and a PNG for its stated size, before decodePicture does
 * the costly work. Each refusal leaves a readable reason in `error`.
 */
#include "backends/sdl/picture_decoder.hpp"

#include <SDL_image.h>

#include <cstdint>
#include <span>

#include "backends/picture/picture_io.hpp"
#include "backends/sdl/sdl_include.hpp"

namespace {

// A PNG names its size in its first chunk; a huge one would take gigabytes once decoded.
constexpr long kMaxSide = 8192;

bool pngTooLarge(const std::string& bytes) {
  // Width and height are the big-endian numbers at 16 and 20, after the 8-byte signature and the
  // 8-byte chunk header, so they end at byte 24. Shorter data is left to the decoder to judge.
  if (bytes.size() < 24) return false;
  auto be32 = [&](std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (long{b[0]} << 24) | (long{b[1]} << 16) | (long{b[2]} << 8) | long{b[3]};
  };
  return be32(16) > kMaxSide || be32(20) > kMaxSide;
}

}  // namespace

bool decodePictureBytes(const std::string& bytes, RgbaPicture& out, std::string& error) {
  // A static initializer runs once, on the first call.
  static const int formats = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)formats;
  if (bytes.empty()) {
    error = "the body is empty";
    return false;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) {
    error = SDL_GetError();
    return false;
  }
  // The type tests put the read position back, so the JPEG test also starts at the first byte.
  const bool png = IMG_isPNG(source) != 0;
  const bool jpeg = !png && IMG_isJPG(source) != 0;
  if (!png && !jpeg) {
    SDL_RWclose(source);
    error = "neither a PNG nor a JPEG picture";
    return false;
  }
  if (png && pngTooLarge(bytes)) {
    SDL_RWclose(source);
    error = "the picture is larger than " + std::to_string(kMaxSide) + " pixels a side";
    return false;
  }
  // This stream served only the type tests; decodePicture opens its own on the same bytes.
  SDL_RWclose(source);
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
  if (decodePicture(data, out, error)) return true;
  error = "the picture does not decode: " + error;
  return false;
}
