#pragma once
// Box2D's headers, for the files of this backend. Box2D includes <math.h>, whose C++20 form also
// puts std::lerp in the global namespace, where it clashes with the platform's own lerp. The C
// functions Box2D uses come with <cmath> (isfinite as the one C++ name it needs); the guard keeps
// the rest of <math.h> out.
#include <cmath>
#ifndef _GLIBCXX_MATH_H
#define _GLIBCXX_MATH_H 1
using std::isfinite;
#endif
#include <box2d/box2d.h>
