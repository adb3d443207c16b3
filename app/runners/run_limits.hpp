#pragma once
// What a command line may ask of a run. Past these the request is refused with the range in the
// message, rather than clamped without a word or left to run out of memory or time.
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/frame_clock.hpp"

// About eighteen days of game time at 64 frames a second.
inline constexpr long kMaxRunFrames = 100'000'000;
// A frame delta below a tenth of a millisecond barely moves the game; above the engine's own
// cap the extra time would be dropped.
inline constexpr float kMinRunFrameDelta = 1e-4f;
inline constexpr float kMaxRunFrameDelta = FrameClock::kMaxFrameDelta;

// A decimal number of seconds (no hexadecimal, no "inf" or "nan") within the range above.
inline bool parseFrameDelta(const std::string& text, float* out) {
  float value = 0.0f;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  if (value < kMinRunFrameDelta || value > kMaxRunFrameDelta) return false;
  *out = value;
  return true;
}
