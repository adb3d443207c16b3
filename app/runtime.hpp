#pragma once
// Setting up an engine with the backends this build links.
class Engine;

// Steps 2D physics on Box2D within the engine's fixed steps; rigid bodies and colliders work from
// then on (those already enabled join at once).
void installPhysics(Engine& engine);
