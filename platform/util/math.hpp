#pragma once
// Vectors and the numeric helpers every component uses, with fixed rules for the edge cases
// (sign of zero and NaN, which clamp bound wins).
#include <cmath>
#include <limits>

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float length() const { return std::sqrt(x * x + y * y); }
  Vec2 normalized() const;
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: a plane point is a 3D point

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const;
  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Unsigned angle between two vectors in degrees, 0 when either is (nearly) zero.
  static float angle(Vec3 a, Vec3 b);
};
constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

// RGBA colour with components in 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  constexpr bool operator==(const Color&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

// Named apart from the C library: C++20's <math.h> puts std::lerp, which does not clamp t, in the
// global namespace, so a global lerp here would clash with it or, worse, be silently replaced.
namespace mathf {

// +1 for x >= 0, zero and NaN included; -1 otherwise.
constexpr float sign(float x) {
  return (x < 0.0f) ? -1.0f : 1.0f;
}

// The lower bound is tested first, so clamp(v, 5, 1) gives 5 for v < 5 and 1 otherwise.
constexpr float clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
constexpr int clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
constexpr float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
constexpr float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * clamp01(t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * clamp01(t);
}

// Relative comparison; against 0 it means exactly 0 in practice.
inline bool approximately(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  const float tolerance =
      std::fmax(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

}  // namespace mathf
