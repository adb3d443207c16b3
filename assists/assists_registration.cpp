/*
 * Describes one component type to the registry, exposing data members and computed values by name.
 */
#include "assists/assists_registration.hpp"

#include "assists/path_guide_behaviour.hpp"
#include "platform/scene/registry.hpp"

void register_assists(ComponentRegistry& registry) {
  using G = pathGuideBehaviour;
  // The properties supply only a getter, which takes the component as const.
  registry.kind<G>("pathGuideBehaviour")
      .field("length", &G::length)
      .field("segments", &G::segments)
      .property("shown", [](const G& g) { return g.shown(); })
      .property("pathLength", [](const G& g) { return g.pathLength(); });
}
