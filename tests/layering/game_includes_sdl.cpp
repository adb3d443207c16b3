// Must not compile: a game module reaching SDL, whose headers are in the default search path.
#include <SDL2/SDL.h>
