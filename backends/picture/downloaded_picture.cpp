#include "backends/picture/downloaded_picture.hpp"

#include <cstdint>
#include <span>
#include <string_view>

#include "backends/picture/picture_io.hpp"

namespace {

// A PNG names its size in its first chunk; a huge one would take gigabytes once decoded.
constexpr std::uint32_t kMaxSide = 8192;

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
         std::uint32_t{b[3]};
}

}  // namespace

bool decodeDownloadedPicture(const std::string& bytes, RgbaPicture& out, std::string& error) {
  if (bytes.empty()) {
    error = "the body is empty";
    return false;
  }
  const std::string_view head(bytes.data(), std::min<std::size_t>(bytes.size(), 8));
  const bool png = head == std::string_view("\x89PNG\r\n\x1a\n", 8);
  const bool jpeg = head.substr(0, 3) == std::string_view("\xff\xd8\xff", 3);
  if (!png && !jpeg) {
    error = "neither a PNG nor a JPEG picture";
    return false;
  }
  if (png && bytes.size() >= 24 &&
      (bigEndian32(bytes, 16) > kMaxSide || bigEndian32(bytes, 20) > kMaxSide)) {
    error = "the picture is larger than " + std::to_string(kMaxSide) + " pixels a side";
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!decodePicture(std::span<const std::uint8_t>(data, bytes.size()), out, error)) {
    error = "the picture does not decode: " + error;
    return false;
  }
  return true;
}
