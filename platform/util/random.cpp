#include "platform/util/random.hpp"

#include <algorithm>
#include <limits>

// xoshiro256** seeded through splitmix64: integer arithmetic only, so a seed gives the same
// sequence with every compiler and standard library (the std distributions do not promise that).
namespace {

constexpr std::uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;

std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class Generator {
 public:
  Generator() { seed(kDefaultSeed); }

  // splitmix64 outputs are distinct, so the state is never all zeros.
  void seed(std::uint64_t value) {
    for (auto& word : s_)
      word = splitmix64(value);
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

 private:
  std::uint64_t s_[4] = {};
};

Generator& generator() {
  static Generator instance;
  return instance;
}

// Uniform in [0, span) without modulo bias: draws in the incomplete last block are rejected.
std::uint64_t below(std::uint64_t span) {
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t x = generator().next();
  while (x >= limit)
    x = generator().next();
  return x % span;
}

// One of 2^24 evenly spaced values from 0 to 1, both ends included.
double unit() {
  constexpr double kSteps = static_cast<double>((1u << 24) - 1);
  return static_cast<double>(generator().next() >> 40) / kSteps;
}

}  // namespace

namespace Random {

void seed(std::uint64_t value) {
  generator().seed(value);
}

int range(int lo, int hi) {
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(below(span)));
}

float range(float lo, float hi) {
  // Weighted in double so that u = 0 and u = 1 give the bounds exactly and wide ranges do not
  // overflow; the clamp keeps the last rounding inside the range.
  const double u = unit();
  const double mixed = (1.0 - u) * static_cast<double>(lo) + u * static_cast<double>(hi);
  return std::clamp(static_cast<float>(mixed), std::min(lo, hi), std::max(lo, hi));
}

float value() {
  return static_cast<float>(unit());
}

Vec3 insideUnitSphere() {
  // Rejection from the enclosing cube keeps the distribution uniform by volume.
  for (;;) {
    const float x = range(-1.0f, 1.0f);
    const float y = range(-1.0f, 1.0f);
    const float z = range(-1.0f, 1.0f);
    const Vec3 point{x, y, z};
    if (point.length() <= 1.0f) return point;
  }
}

}  // namespace Random
