#include "tools/assetgen/sounds.hpp"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/music.hpp"

namespace {

constexpr float kTau = 6.2831853f;

// A fixed-seed generator so every build makes the same noise.
struct Noise {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

std::vector<float> silence(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
}

float t(std::size_t i) {
  return static_cast<float>(i) / kSampleRate;
}

// Adds a decaying tone starting at `at` seconds.
void ping(std::vector<float>& s, float at, float freq, float decay, float gain) {
  for (std::size_t i = static_cast<std::size_t>(at * kSampleRate); i < s.size(); ++i) {
    const float u = t(i) - at;
    s[i] += gain * std::exp(-u * decay) * std::sin(kTau * freq * u);
  }
}

// Adds a decaying noise burst, low-passed by `smooth` (0 = white, near 1 = dull).
void burst(std::vector<float>& s, float at, float decay, float gain, float smooth,
           std::uint32_t seed) {
  Noise n{seed};
  float low = 0;
  for (std::size_t i = static_cast<std::size_t>(at * kSampleRate); i < s.size(); ++i) {
    const float u = t(i) - at;
    low = low * smooth + n.next() * (1.0f - smooth);
    s[i] += gain * std::exp(-u * decay) * low;
  }
}

void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s)
    m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s)
      v *= peak / m;
}

// A one-second idle rumble that loops seamlessly: whole cycles of 30 Hz firing pulses and their
// harmonics; the game raises the pitch with the revs.
std::vector<float> engineLoop() {
  auto s = silence(1.0f);
  const float base = 30.0f;
  const float harmonics[][2] = {{1, 1.0f}, {2, 0.7f}, {3, 0.45f}, {4, 0.3f}, {6, 0.18f}, {8, 0.1f}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    float v = 0;
    for (const auto& h : harmonics)
      v += h[1] * std::sin(kTau * base * h[0] * t(i) + h[0]);
    // Firing pulses: a periodic envelope at twice the base.
    const float pulse =
        0.6f + 0.4f * std::pow(0.5f + 0.5f * std::cos(kTau * base * 2 * t(i)), 3.0f);
    s[i] = v * pulse;
  }
  std::vector<float> grit = silence(1.0f);
  Noise n{7};
  float low = 0;
  for (std::size_t i = 0; i < grit.size(); ++i) {
    low = low * 0.9f + n.next() * 0.1f;
    grit[i] = low * (0.5f + 0.5f * std::sin(kTau * base * 2 * t(i)));
  }
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] += 0.8f * grit[i];
  // Fade the grit's ends together so the loop point does not click.
  normalise(s, 0.7f);
  return s;
}

std::vector<float> blinkerTick() {
  auto s = silence(0.5f);
  burst(s, 0.0f, 300, 0.6f, 0.2f, 11);
  ping(s, 0.0f, 2400, 120, 0.5f);
  burst(s, 0.25f, 300, 0.4f, 0.3f, 12);
  ping(s, 0.25f, 1800, 140, 0.35f);
  normalise(s, 0.6f);
  return s;
}

std::vector<float> doorOpen() {
  auto s = silence(0.6f);
  burst(s, 0.0f, 80, 0.7f, 0.5f, 21);  // latch
  ping(s, 0.0f, 900, 60, 0.3f);
  // Hinge creak: a slow rising wobble.
  for (std::size_t i = static_cast<std::size_t>(0.08f * kSampleRate); i < s.size(); ++i) {
    const float u = t(i) - 0.08f;
    const float f = 420 + 260 * u;
    s[i] +=
        0.12f * std::exp(-u * 5) * std::sin(kTau * f * u) * (0.6f + 0.4f * std::sin(kTau * 23 * u));
  }
  normalise(s, 0.7f);
  return s;
}

std::vector<float> doorShut() {
  auto s = silence(0.5f);
  ping(s, 0.0f, 70, 14, 1.0f);  // the body's thump
  ping(s, 0.0f, 140, 25, 0.4f);
  burst(s, 0.0f, 40, 0.6f, 0.8f, 31);
  burst(s, 0.02f, 200, 0.4f, 0.2f, 32);  // latch catching
  normalise(s, 0.85f);
  return s;
}

std::vector<float> gearClick() {
  auto s = silence(0.18f);
  burst(s, 0.0f, 400, 0.6f, 0.3f, 41);
  ping(s, 0.0f, 1500, 200, 0.5f);
  burst(s, 0.06f, 350, 0.8f, 0.4f, 42);
  ping(s, 0.06f, 1100, 150, 0.6f);
  normalise(s, 0.7f);
  return s;
}

std::vector<float> crash() {
  auto s = silence(1.4f);
  ping(s, 0.0f, 55, 6, 1.0f);
  burst(s, 0.0f, 5, 0.9f, 0.6f, 51);
  burst(s, 0.0f, 12, 0.6f, 0.0f, 52);
  burst(s, 0.12f, 9, 0.35f, 0.1f, 53);  // glass and debris
  // Bent metal rings at inharmonic partials.
  const float partials[] = {311, 467, 733, 1097, 1543};
  for (float f : partials)
    ping(s, 0.0f, f, 4.5f + f / 500.0f, 0.12f);
  normalise(s, 0.9f);
  return s;
}

// Eight bars at 120 beats a minute: a soft chord pad, a bass line and a hi-hat, looping.
std::vector<float> menuMusic() {
  const float beat = 0.5f;
  auto s = silence(16 * beat * 2);
  const float chords[4][3] = {{261.63f, 329.63f, 392.0f},
                              {220.0f, 261.63f, 329.63f},
                              {174.61f, 220.0f, 261.63f},
                              {196.0f, 246.94f, 293.66f}};
  const float bass[4] = {65.41f, 55.0f, 43.65f, 49.0f};
  const float barLen = 4 * beat;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float time = t(i);
    const int bar = static_cast<int>(time / barLen) % 4;
    const float inBar = std::fmod(time, barLen);
    const float inBeat = std::fmod(time, beat);
    float v = 0;
    // Pad: each bar's chord, swelling in and out so the bar seams are smooth.
    const float swell = std::sin(3.1415927f * inBar / barLen);
    for (float f : chords[bar])
      v += 0.18f * swell * (std::sin(kTau * f * time) + 0.3f * std::sin(kTau * 2 * f * time));
    // Plucked bass on every beat.
    v += 0.5f * std::exp(-inBeat * 6) * std::sin(kTau * bass[bar] * time) *
         std::min(1.0f, inBeat * 200);
    // Melody: an arpeggio of the chord on eighth notes.
    const int eighth = static_cast<int>(inBar / (beat / 2));
    const float inEighth = std::fmod(inBar, beat / 2);
    const float note = chords[bar][eighth % 3] * (eighth % 4 == 3 ? 2.0f : 1.0f) * 2.0f;
    v += 0.12f * std::exp(-inEighth * 9) * std::min(1.0f, inEighth * 300) *
         (std::sin(kTau * note * time) + 0.25f * std::sin(kTau * 3 * note * time));
    s[i] = v;
  }
  // Hi-hat on the off-beats.
  for (int k = 0; k < 32; ++k)
    burst(s, beat * (static_cast<float>(k) + 0.5f), 60, 0.08f, 0.0f,
          60u + static_cast<unsigned>(k));
  normalise(s, 0.7f);
  return s;
}

void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
  std::vector<std::uint8_t> out;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, static_cast<std::uint32_t>(sampleRate), 4);
  put(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put(out, dataBytes, 4);
  for (float v : samples) {
    const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(q)) & 0xffffu, 2);
  }
  return out;
}

void makeSounds(const SoundSink& emit) {
  emit("engine_loop", engineLoop());
  emit("blinker_tick", blinkerTick());
  emit("door_open", doorOpen());
  emit("door_shut", doorShut());
  emit("gear_click", gearClick());
  emit("crash", crash());
  emit("menu_music_loop", menuMusic());
  emit("music_loop", musicLoop());
}
