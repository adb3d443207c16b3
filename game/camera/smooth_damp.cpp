/*
 * Solves one step of a critically damped spring in closed form and updates the caller's velocity
 * along with the position.
 */
#include "game/camera/smooth_damp.hpp"

#include <algorithm>

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x): x = 1 gives 0.3683 against 0.3679. It stays between 0 and 1 for any dt
  // from zero up, so long frames do not make the motion blow up.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 change = current - target;
  const Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  Vec3 output = target + (change + temp) * e;
  // A positive product means the output lies beyond the target as seen from the start. One test
  // covers the whole vector, so all axes stop together.
  if (Vec3::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = {};
  }
  return output;
}
