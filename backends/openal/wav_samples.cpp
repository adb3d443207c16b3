/*
 * Loads a WAV file whole and walks its chunks until it reaches the sound data. The format chunk
 * must come before the data chunk, since the size of a sample frame follows from it; other chunks
 * are skipped. On failure `out` may already hold the format fields, so callers should use it only
 * after true.
 */
#include "backends/openal/wav_samples.hpp"

#include <fstream>
#include <iterator>

namespace {
std::uint32_t le32(const std::uint8_t* b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}
int le16(const std::uint8_t* b) {
  return b[0] | b[1] << 8;
}
}  // namespace

bool readWavSamples(const std::filesystem::path& file, WavSamples& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "the file cannot be opened", false;
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return error = "not a RIFF WAVE file", false;
  bool haveFormat = false;
  // The first chunk follows the 12 bytes of "RIFF", the file size and "WAVE".
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4));
    const std::size_t size = le32(&b[at + 4]);
    const std::size_t body = at + 8;
    // The loop condition keeps body within b.size(), so this subtraction cannot wrap around.
    if (size > b.size() - body) return error = "chunk \"" + id + "\" runs past the end", false;
    if (id == "fmt ") {
      if (size < 16) return error = "the format chunk is too short", false;
      if (le16(&b[body]) != 1) return error = "only PCM sound is supported", false;
      out.channels = le16(&b[body + 2]);
      out.sampleRate = static_cast<int>(le32(&b[body + 4]));
      out.bitsPerSample = le16(&b[body + 14]);
      if ((out.channels != 1 && out.channels != 2) ||
          (out.bitsPerSample != 8 && out.bitsPerSample != 16) || out.sampleRate <= 0)
        return error = "only 8- or 16-bit mono or stereo sound is supported", false;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return error = "the data chunk comes before the format chunk", false;
      // Only whole frames are kept: 16-bit stereo has 2 * 16 / 8 = 4 bytes a frame, so a chunk of
      // 10 bytes yields 8.
      const std::size_t frame = static_cast<std::size_t>(out.channels * out.bitsPerSample / 8);
      const std::size_t whole = size - size % frame;
      out.data.assign(b.begin() + static_cast<long>(body),
                      b.begin() + static_cast<long>(body + whole));
      return true;
    }
    // Chunks are padded to an even length that their size field leaves out: a chunk at 12 with
    // size 5 puts the next at 12 + 8 + 5 + 1 = 26.
    at = body + size + (size & 1u);
  }
  return error = "no data chunk", false;
}
