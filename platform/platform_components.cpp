#include "platform/registry.hpp"

void registerPlatformComponents(ComponentRegistry&) {}
