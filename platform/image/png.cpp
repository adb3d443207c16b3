/*
 * Turns RGBA pictures into PNG bytes and back, with file wrappers around both directions. Encoding
 * writes a header chunk, one image data chunk and an end chunk, the pixels in uncompressed deflate
 * blocks. Decoding first walks the chunks, gathering header fields, palette and compressed data,
 * then inflates that data in one go, undoes the row filters and widens each pixel to RGBA.
 * Failures return false with a reason in the error string.
 */
#include "platform/image/png.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/image/inflate.hpp"

namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Table-driven CRC-32, low bit first, with the table built on the first call. Because the value is
// inverted on entry and on exit, an earlier result can be passed as crc to carry on over more
// bytes.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i)
    crc = table[(crc ^ data[i]) & 0xffu] ^ (crc >> 8);
  return ~crc;
}

// Big-endian, as PNG fields and the zlib trailer need: 13 is written as 0, 0, 0, 13.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t get32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& body) {
  put32(out, static_cast<std::uint32_t>(body.size()));
  // Taken after the length is written, because the checksum covers the type and body but not the
  // length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

// zlib stream of stored deflate blocks.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z{0x78, 0x01};
  std::size_t pos = 0;
  // Runs at least once, so empty input still gets a final block of length 0.
  do {
    // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465.
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    // The low bit marks the last block. The length follows low byte first, then its complement,
    // which inflaters compare with it.
    z.push_back(pos + len == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len));
    z.push_back(static_cast<std::uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos),
             raw.begin() + static_cast<long>(pos + len));
    pos += len;
  } while (pos < raw.size());
  // Adler-32 over the uncompressed bytes, which ends a zlib stream. A single byte 5 gives a = 6
  // and b = 6, so 0x00060006.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  put32(z, (b << 16) | a);
  return z;
}

// Picks the neighbour closest to a + b - c, where a is left, b above and c above left. Ties go to
// a, then b, and the order matters for decoding. With 10, 20 and 12, p is 18 and the distances are
// 8, 2 and 6, so b wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

// The pixels must hold at least width * height * 4 bytes, as rows are copied without a check.
std::vector<std::uint8_t> encodePng(const RgbaPicture& picture) {
  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(picture.width));
  put32(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(),
                {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  chunk(out, "IHDR", header);
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // Each row begins with its filter number; 0 leaves the bytes as they are.
    raw.push_back(0);
    const auto begin =
        picture.pixels.begin() + static_cast<long>(row * static_cast<std::size_t>(y));
    raw.insert(raw.end(), begin, begin + static_cast<long>(row));
  }
  chunk(out, "IDAT", storedZlib(raw));
  chunk(out, "IEND", {});
  return out;
}

// On failure the output may already have its new size and some decoded rows, so use it only after
// true.
bool decodePng(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) {
  if (bytes.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return error = "not a PNG file", false;
  std::size_t pos = 8;
  std::uint32_t width = 0, height = 0;
  int colourType = -1;
  std::vector<std::uint8_t> palette, paletteAlpha, compressed;
  bool ended = false;
  while (!ended) {
    // Length, type and checksum take 12 bytes besides the body. This test must come first, or the
    // subtraction in the next one could wrap around.
    if (pos + 12 > bytes.size()) return error = "the file ends inside a chunk", false;
    const std::uint32_t len = get32(&bytes[pos]);
    if (len > bytes.size() - pos - 12) return error = "the file ends inside a chunk", false;
    const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    const std::uint8_t* body = &bytes[pos + 8];
    if (crc32(&bytes[pos + 4], len + 4) != get32(body + len))
      return error = "chunk " + type + " has a bad checksum", false;
    if (type == "IHDR") {
      if (len != 13) return error = "bad IHDR chunk", false;
      width = get32(body);
      height = get32(body + 4);
      colourType = body[9];
      if (body[8] != 8) return error = "only 8-bit channels are supported", false;
      if (body[12] != 0) return error = "interlaced PNGs are not supported", false;
      if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 &&
          colourType != 6)
        return error = "bad colour type", false;
      // The limit also bounds memory: the largest RGBA result is 16384 * 16384 * 4 bytes, 1 GiB.
      if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return error = "picture size out of range", false;
    } else if (type == "PLTE") {
      palette.assign(body, body + len);
    } else if (type == "tRNS") {
      paletteAlpha.assign(body, body + len);
    } else if (type == "IDAT") {
      // One zlib stream may be split across several chunks at any byte, so the parts are joined
      // before inflating.
      compressed.insert(compressed.end(), body, body + len);
    } else if (type == "IEND") {
      ended = true;
    }
    // Chunks of other types are skipped here, after their checksum has passed.
    pos += 12 + len;
  }
  if (colourType < 0) return error = "no IHDR chunk", false;
  const int channels = colourType == 0   ? 1
                       : colourType == 2 ? 3
                       : colourType == 3 ? 1
                       : colourType == 4 ? 2
                                         : 4;
  std::vector<std::uint8_t> raw;
  if (!zlibInflate(compressed, raw, error)) return error = "image data: " + error, false;
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  // Each row has a filter byte before its data: a 2 by 2 RGB picture needs (6 + 1) * 2 = 14 bytes.
  if (raw.size() < (stride + 1) * height) return error = "image data too short", false;

  // The zeroed previous row stands in for the missing row above the first one.
  std::vector<std::uint8_t> prev(stride, 0), cur(stride);
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = &raw[y * (stride + 1)];
    const int filter = line[0];
    if (filter > 4) return error = "bad row filter", false;
    for (std::size_t i = 0; i < stride; ++i) {
      // The same channel one pixel to the left, already unfiltered; the first pixel of a row has
      // none and uses 0.
      const int a = i >= static_cast<std::size_t>(channels) ? cur[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
      const int predictor = filter == 0   ? 0
                            : filter == 1 ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                                          : paeth(a, b, c);
      // The sum wraps modulo 256, as the filters require: 200 + 100 gives 44.
      cur[i] = static_cast<std::uint8_t>(line[1 + i] + predictor);
    }
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* px = &out.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      const std::uint8_t* s = &cur[x * static_cast<std::size_t>(channels)];
      switch (colourType) {
        case 0:
          px[0] = px[1] = px[2] = s[0], px[3] = 255;
          break;
        case 2:
          px[0] = s[0], px[1] = s[1], px[2] = s[2], px[3] = 255;
          break;
        case 3: {
          const std::size_t k = s[0];
          // Entries are 3 bytes each, so index 2 reads bytes 6 to 8 and needs a palette of at
          // least 9.
          if (k * 3 + 2 >= palette.size()) return error = "palette index out of range", false;
          px[0] = palette[k * 3], px[1] = palette[k * 3 + 1], px[2] = palette[k * 3 + 2];
          // The alpha list may be shorter than the palette; entries past its end are opaque.
          px[3] = k < paletteAlpha.size() ? paletteAlpha[k] : 255;
          break;
        }
        case 4:
          px[0] = px[1] = px[2] = s[0], px[3] = s[1];
          break;
        default:
          px[0] = s[0], px[1] = s[1], px[2] = s[2], px[3] = s[3];
          break;
      }
    }
    // The row just decoded becomes the row above for the next pass, without a copy.
    std::swap(prev, cur);
  }
  return true;
}

bool writePngFile(const std::filesystem::path& file, const RgbaPicture& picture,
                  std::string& error) {
  const auto bytes = encodePng(picture);
  std::ofstream f(file, std::ios::binary);
  if (!f) return error = "cannot open " + file.string() + " for writing", false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) return error = "cannot write " + file.string(), false;
  return true;
}

bool readPngFile(const std::filesystem::path& file, RgbaPicture& out, std::string& error) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return error = "cannot open " + file.string(), false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                        std::istreambuf_iterator<char>());
  if (!decodePng(bytes, out, error)) return error = file.string() + ": " + error, false;
  return true;
}
