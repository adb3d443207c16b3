/*
 * Registers the option components by name with the component registry and leaves the settings
 * buttons to their own function.
 */
#include "game/options/options_registration.hpp"

#include "game/options/left_handed_layout_behaviour.hpp"
#include "game/options/left_handed_placement.hpp"
#include "game/options/option_button_behaviour.hpp"
#include "platform/scene/registry.hpp"

void register_options(ComponentRegistry& registry) {
  using L = leftHandedLayoutBehaviour;
  // Exposed through its getter because the flag behind it is private and follows from apply().
  registry.kind<L>("leftHandedLayoutBehaviour").property("mirrored", [](const L& l) {
    return l.mirrored();
  });
  using P = leftHandedPlacement;
  registry.kind<P>("leftHandedPlacement")
      .field("anchor", &P::anchor)
      .field("pivot", &P::pivot)
      .field("position", &P::position)
      .field("size", &P::size);
  register_option_buttons(registry);
}
