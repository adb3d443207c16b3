/*
 * Normalizes vectors and measures angles, giving zero where the lengths are too small to divide
 * by.
 */
#include "platform/util/math.hpp"

Vec2 Vec2::normalized() const {
  const float len = length();
  return len > 1e-5f ? *this / len : Vec2{};
}

Vec3 Vec3::normalized() const {
  const float len = length();
  return len > 1e-5f ? *this / len : Vec3{};
}

float Vec3::angle(Vec3 a, Vec3 b) {
  const float denominator = std::sqrt(dot(a, a) * dot(b, b));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  const float cosine = mathf::clamp(dot(a, b) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}
