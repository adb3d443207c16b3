#pragma once
// The one seedable random generator of the game. Deterministic across platforms for a seed,
// so a headless run with --seed replays exactly.
#include <cstdint>

#include "platform/util/math.hpp"

namespace Random {
void seed(std::uint64_t seed);
// Uniform int in [lo, hi); gives lo when hi <= lo.
int range(int lo, int hi);
// Uniform float in the closed range [lo, hi]; the bounds may come in either order.
float range(float lo, float hi);
// Uniform in [0, 1].
float value();
// Uniform point inside the unit sphere.
Vec3 insideUnitSphere();
}  // namespace Random
