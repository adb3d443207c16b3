#pragma once
// Small numeric guards shared by the car's components.
#include <cmath>

// a / b for ramps and lerp factors; 0 when the quotient is not a number (0 / 0, inf × 0), so that
// a zero duration on a paused frame cannot poison a ramp. An infinite quotient is kept: callers
// clamp it, which turns a zero duration into an immediate jump.
inline float rampFraction(float a, float b) {
  const float q = a / b;
  return std::isnan(q) ? 0.0f : q;
}
