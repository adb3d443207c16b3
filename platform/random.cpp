/*
 * Gives fixed results: ranges return their lower bound, the rest zero.
 */
#include "platform/random.hpp"
namespace Random {
void seed(std::uint64_t) {}
int range(int lo, int) { return lo; }
float range(float lo, float) { return lo; }
float value() { return 0; }
Vec3 insideUnitSphere() { return {}; }
}
