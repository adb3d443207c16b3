#pragma once
// Box2D's headers, for the files of this backend only.
#include <box2d/box2d.h>
