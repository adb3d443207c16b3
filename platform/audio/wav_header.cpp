#include <cstdint>
#include <fstream>

#include "platform/audio/audio.hpp"

namespace {

std::uint32_t le32(const unsigned char* b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}
std::uint16_t le16(const unsigned char* b) {
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

}  // namespace

// Walks the RIFF chunks for "fmt " (the byte rate) and "data" (the sample bytes); the sample data
// itself is never read.
float wavDurationSeconds(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return 0.0f;
  }
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
      std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE") {
    error = "not a RIFF WAVE file";
    return 0.0f;
  }
  std::uint32_t byteRate = 0;
  bool haveFormat = false;
  std::uint64_t offset = 12;
  while (offset + 8 <= fileSize) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) break;
    const std::string id(reinterpret_cast<char*>(chunk), 4);
    const std::uint64_t size = le32(chunk + 4);
    const std::uint64_t body = offset + 8;
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) {
        error = "the format chunk is too short";
        return 0.0f;
      }
      byteRate = le32(fmt + 8);
      if (byteRate == 0) byteRate = le32(fmt + 4) * le16(fmt + 12);  // sample rate × block align
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return 0.0f;
      }
      if (byteRate == 0) {
        error = "the format gives no byte rate";
        return 0.0f;
      }
      // Streamed files may leave the size unset (0 or all ones); the rest of the file is data.
      const std::uint64_t available = fileSize - body;
      const std::uint64_t bytes = (size == 0 || size > available) ? available : size;
      return static_cast<float>(static_cast<double>(bytes) / byteRate);
    }
    offset = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "there is no data chunk" : "there is no format chunk";
  return 0.0f;
}
