/*
 * Gives an engine its 2D physics by passing it to the Box2D backend.
 */
#include "app/runtime.hpp"

#include "backends/box2d/box2d_physics.hpp"

void installPhysics(Engine& engine) {
  installBox2DPhysics(engine);
}
