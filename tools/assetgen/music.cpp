#include "tools/assetgen/music.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr int kBars = 12;      // of four beats: 24 seconds
constexpr float kLoopSeconds = kBars * 4 * kBeat;
// Notes still ringing at the loop's end are folded back onto its start, so the wrap is as
// smooth as any other moment of the tune.
constexpr float kTailSeconds = 2.0f;

float midi(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

struct Track {
  std::vector<float> samples;

  explicit Track(float seconds)
      : samples(static_cast<std::size_t>(seconds * static_cast<float>(kMusicSampleRate)), 0.0f) {}

  // A note with a short attack and an exponential decay; `tone` adds the octave and twelfth.
  void note(float at, float seconds, float freq, float gain, float decay, float tone) {
    const auto from = static_cast<std::size_t>(at * kMusicSampleRate);
    const auto count = static_cast<std::size_t>((seconds + 1.0f) * kMusicSampleRate);
    for (std::size_t k = 0; k < count && from + k < samples.size(); ++k) {
      const float u = static_cast<float>(k) / kMusicSampleRate;
      const float attack = std::min(1.0f, u * 80.0f);
      // Released at `seconds`: a quick fade instead of a cut.
      const float release = u < seconds ? 1.0f : std::exp(-(u - seconds) * 12.0f);
      const float env = attack * release * std::exp(-u * decay);
      const float p = kTau * freq * u;
      samples[from + k] +=
          gain * env *
          (std::sin(p) + tone * 0.35f * std::sin(2 * p) + tone * 0.12f * std::sin(3 * p));
    }
  }

  // A soft brushed hat: noise through a simple high-pass, decaying fast.
  void hat(float at, float gain, std::uint32_t seed) {
    const auto from = static_cast<std::size_t>(at * kMusicSampleRate);
    std::uint32_t state = seed;
    float last = 0.0f;
    for (std::size_t k = 0; k < kMusicSampleRate / 8 && from + k < samples.size(); ++k) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const float n = static_cast<float>(state) / 2147483648.0f - 1.0f;
      const float u = static_cast<float>(k) / kMusicSampleRate;
      samples[from + k] += gain * std::exp(-u * 45.0f) * (n - last);
      last = n;
    }
  }
};

}  // namespace

// A calm twelve-bar tune in C: pad chords, a walking bass, a pentatonic melody and a hat.
std::vector<float> musicLoop() {
  // Root notes (MIDI) and chord qualities of the twelve bars: C Am F G | C Am Dm G | F G Em Am.
  const int roots[kBars] = {48, 45, 41, 43, 48, 45, 38, 43, 41, 43, 40, 45};
  const bool minor[kBars] = {false, true,  false, false, false, true,
                             true,  false, false, false, true,  true};
  // Melody: scale steps of C major pentatonic per eighth note, -1 rests (two bars a phrase).
  const int phrase[3][16] = {{4, -1, 2, 4, 5, 4, 2, -1, 1, -1, 2, 1, 0, -1, -1, -1},
                             {2, -1, 4, 5, 7, 5, 4, 2, 4, -1, 5, 4, 2, -1, 1, -1},
                             {5, 4, 2, -1, 4, 2, 1, -1, 2, 1, 0, -1, 0, -1, -1, -1}};
  const int pentatonic[8] = {72, 74, 76, 79, 81, 84, 86, 88};

  Track track(kLoopSeconds + kTailSeconds);
  for (int bar = 0; bar < kBars; ++bar) {
    const float start = static_cast<float>(bar) * 4 * kBeat;
    const int root = roots[bar];
    const int third = root + (minor[bar] ? 3 : 4);
    // Pad: the chord held for the bar, an octave up, soft.
    for (int n : {root + 12, third + 12, root + 19})
      track.note(start, 4 * kBeat - 0.05f, midi(n), 0.07f, 0.25f, 0.6f);
    // Bass: root, fifth, octave, fifth.
    const int walk[4] = {root, root + 7, root + 12, root + 7};
    for (int b = 0; b < 4; ++b)
      track.note(start + static_cast<float>(b) * kBeat, kBeat * 0.8f, midi(walk[b] - 12), 0.32f,
                 3.0f, 0.4f);
    // Melody.
    const int* line = phrase[(bar / 2) % 3] + (bar % 2) * 8;
    for (int e = 0; e < 8; ++e)
      if (line[e] >= 0)
        track.note(start + static_cast<float>(e) * kBeat / 2, kBeat * 0.45f,
                   midi(pentatonic[line[e]]), 0.13f, 4.0f, 0.8f);
    // Hat on the off-beats.
    for (int b = 0; b < 4; ++b)
      track.hat(start + (static_cast<float>(b) + 0.5f) * kBeat, 0.05f,
                0x9e3779b9u + static_cast<std::uint32_t>(bar * 4 + b));
  }
  // Fold the tail onto the start.
  const auto loop = static_cast<std::size_t>(kLoopSeconds * kMusicSampleRate);
  std::vector<float> out(track.samples.begin(), track.samples.begin() + static_cast<long>(loop));
  for (std::size_t i = loop; i < track.samples.size(); ++i)
    out[i - loop] += track.samples[i];
  float peak = 0.0f;
  for (float v : out)
    peak = std::max(peak, std::fabs(v));
  if (peak > 0.0f)
    for (float& v : out)
      v *= 0.7f / peak;
  return out;
}
