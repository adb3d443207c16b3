#pragma once
// Box2D's contact manager (and through it the broad phase), to be driven directly: b2World hands
// it out read-only, but the world is the caller's own and not const.
#include "backends/box2d/box2d_include.hpp"

inline b2ContactManager& contactManagerOf(b2World& world) {
  return const_cast<b2ContactManager&>(world.GetContactManager());
}
