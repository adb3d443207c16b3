/*
 * Describes three assist components to the registry under string names: tunable members are bound
 * as fields, while run-time state is exposed as properties computed by calling the component's
 * getters.
 */
#include "game/assists/assists_registration.hpp"

#include "game/assists/ghost_behaviour.hpp"
#include "game/assists/hitboxes_behaviour.hpp"
#include "game/assists/path_guide_behaviour.hpp"
#include "platform/scene/registry.hpp"

void register_assists(ComponentRegistry& registry) {
  using G = pathGuideBehaviour;
  // The names are plain strings, so renaming a C++ member does not change them. Each property
  // lambda takes a const component and can only report.
  registry.kind<G>("pathGuideBehaviour")
      .field("length", &G::length)
      .field("segments", &G::segments)
      .property("shown", [](const G& g) { return g.shown(); })
      .property("pathLength", [](const G& g) { return g.pathLength(); });

  using H = hitboxesBehaviour;
  registry.kind<H>("hitboxesBehaviour")
      .field("freezeSeconds", &H::freezeSeconds)
      .property("shown", [](const H& h) { return h.shown(); })
      .property("frozen", [](const H& h) { return h.frozen(); });

  using Gh = ghostBehaviour;
  registry.kind<Gh>("ghostBehaviour")
      .field("alpha", &Gh::alpha)
      .field("timeKey", &Gh::timeKey)
      .property("hasBestRun", [](const Gh& g) { return g.hasBestRun(); })
      .property("replaying", [](const Gh& g) { return g.replaying(); })
      .property("recordedPoses", [](const Gh& g) { return g.recordedPoses(); });
}
