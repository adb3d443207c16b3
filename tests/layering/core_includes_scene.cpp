// Must not compile: the engine core reaching the scene layer above it.
#include "platform/scene/registry.hpp"
