#pragma once
// The one place the SDL headers come in, so no game code can pick them up by accident.
#include <SDL.h>
#include <SDL_ttf.h>
