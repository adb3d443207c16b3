#pragma once
// PCM samples of a WAV file (8- or 16-bit, mono or stereo), as a sound device takes them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct WavSamples {
  int channels = 0;
  int bitsPerSample = 0;
  int sampleRate = 0;
  std::vector<std::uint8_t> data;
};

// False with the reason when the file is not a PCM WAV this reader handles.
bool readWavSamples(const std::filesystem::path& file, WavSamples& out, std::string& error);
