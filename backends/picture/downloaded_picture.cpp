#include "backends/picture/downloaded_picture.hpp"

#include <cstdint>
#include <span>
#include <string_view>

#include "backends/picture/picture_io.hpp"

namespace {

// A PNG names its size in its first chunk and a JPEG in its frame header; a huge one would take
// gigabytes once decoded. 4096x4096 is 64 MiB of pixels.
constexpr std::uint32_t kMaxSide = 4096;

std::string tooLarge(std::uint64_t width, std::uint64_t height) {
  return "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels, more than the " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide) +
         " allowed";
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
         std::uint32_t{b[3]};
}

std::uint32_t bigEndian16(const std::string& bytes, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (std::uint32_t{b[0]} << 8) | std::uint32_t{b[1]};
}

bool isJpegFrameMarker(unsigned char marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks the segments before the first scan to the frame header. Reports false when there is none
// in reach, and leaves the judgement of such a file to the decoder.
bool jpegSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xff) return false;
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // markers without a length
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return false;  // end of image or start of scan
    if (isJpegFrameMarker(marker)) {
      if (at + 9 > bytes.size()) return false;
      height = bigEndian16(bytes, at + 5);
      width = bigEndian16(bytes, at + 7);
      return true;
    }
    at += 2 + bigEndian16(bytes, at + 2);
  }
  return false;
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
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (png && bytes.size() >= 24) {
    width = bigEndian32(bytes, 16);
    height = bigEndian32(bytes, 20);
  }
  if (jpeg) jpegSize(bytes, width, height);
  if (width > kMaxSide || height > kMaxSide) {
    error = tooLarge(width, height);
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!decodePicture(std::span<const std::uint8_t>(data, bytes.size()), out, error)) {
    error = "the picture does not decode: " + error;
    return false;
  }
  // A size the header did not tell (a JPEG whose frame header lies past the segments read).
  if (static_cast<std::uint32_t>(out.width) > kMaxSide ||
      static_cast<std::uint32_t>(out.height) > kMaxSide) {
    error = tooLarge(static_cast<std::uint32_t>(out.width), static_cast<std::uint32_t>(out.height));
    out = {};
    return false;
  }
  return true;
}
