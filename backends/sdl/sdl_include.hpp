#pragma once
// The one place the SDL headers come in, so no game code can pick them up by accident.
// SDL includes <math.h>, whose C++20 wrapper brings std::lerp into the global namespace, where
// it clashes with the engine's lerp; the C header alone is all SDL needs.
#define _GLIBCXX_INCLUDE_NEXT_C_HEADERS
#include <SDL.h>
#include <SDL_ttf.h>
#undef _GLIBCXX_INCLUDE_NEXT_C_HEADERS
