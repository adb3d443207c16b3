#pragma once
// The critically damped smoothing step on whole vectors, with no speed limit.
#include "platform/util/math.hpp"

// Moves `current` towards `target` over about `smoothTime` seconds; `velocity` carries the
// motion from one call to the next. A step that would pass the target lands on it and stops.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);
