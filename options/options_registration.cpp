/*
 * Registers the left-handed layout component and exposes its mirrored state through a getter, with
 * no setter.
 */
#include "options/options_registration.hpp"

#include "options/left_handed_layout_behaviour.hpp"
#include "platform/scene/registry.hpp"

void register_options(ComponentRegistry& registry) {
  using L = leftHandedLayoutBehaviour;
  registry.kind<L>("leftHandedLayoutBehaviour").property("mirrored", [](const L& l) {
    return l.mirrored();
  });
}
