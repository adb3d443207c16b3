// The generated background music as the sound device reads it: long enough not to tire, and a
// wrap from its last sample to its first no larger than the tune's own steps (no click).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "backends/openal/wav_samples.hpp"

namespace {

std::vector<float> samplesOf(const WavSamples& w) {
  std::vector<float> out(w.data.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::int16_t v;
    std::memcpy(&v, &w.data[2 * i], 2);
    out[i] = static_cast<float>(v) / 32768.0f;
  }
  return out;
}

TEST(MusicLoop, LastsAtLeastTwentySecondsAndWrapsWithoutAClick) {
  WavSamples wav;
  std::string error;
  ASSERT_TRUE(readWavSamples(
      std::filesystem::path(PARKING_GENERATED_ASSET_DIR) / "sounds" / "music_loop.wav", wav, error))
      << error;
  ASSERT_EQ(wav.channels, 1);
  ASSERT_EQ(wav.bitsPerSample, 16);
  const std::vector<float> s = samplesOf(wav);
  const float seconds = static_cast<float>(s.size()) / static_cast<float>(wav.sampleRate);
  EXPECT_GE(seconds, 20.0f);

  // The largest sample-to-sample step inside the tune, and the one across the wrap.
  std::vector<float> steps;
  for (std::size_t i = 1; i < s.size(); ++i)
    steps.push_back(std::fabs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  const float typical = steps[steps.size() * 99 / 100];  // 99th percentile
  const float wrap = std::fabs(s.front() - s.back());
  EXPECT_LE(wrap, typical) << "wrap " << wrap << " against the tune's steps of " << typical;
  // Not silence: the music is heard.
  float peak = 0.0f;
  for (float v : s)
    peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.5f);
}

}  // namespace
