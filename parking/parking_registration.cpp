/*
 * Registers no kinds; the empty body satisfies the call in registerGameComponents.
 */
#include "parking/parking_registration.hpp"

#include "platform/registry.hpp"

void register_parking(ComponentRegistry& /*registry*/) {}
