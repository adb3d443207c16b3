#pragma once
// The Box2D physics world, as the runtime installs it. Nothing here includes a Box2D header.
#include <memory>

#include "platform/physics/physics_world.hpp"

class Engine;

// Makes the world, adds it to the engine's systems and installs it as its PhysicsWorld2D service.
// Bodies and colliders that are already enabled join it.
PhysicsWorld2D& installBox2DPhysics(Engine& engine);
