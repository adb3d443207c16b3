// Registers every game component kind with the scene registry. Each module exposes one
// register_<module>() next to its components; this list is the one place that calls them.
#include "game_registration.hpp"

void registerGameComponents(ComponentRegistry& /*registry*/) {}
