#include "platform/registry.hpp"

#include "platform/physics_components.hpp"

void registerPlatformComponents(ComponentRegistry& registry) {
  registerPhysicsComponents(registry);
}
