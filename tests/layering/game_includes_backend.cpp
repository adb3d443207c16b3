// Must not compile: a game module reaching a backend.
#include "backends/box2d/box2d_world.hpp"
