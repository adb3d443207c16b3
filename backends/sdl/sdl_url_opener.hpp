#pragma once
// The window build's browser opener: SDL hands the address, as one argument, to the desktop's
// own opener (xdg-open on Linux); no shell sees it.
class Engine;

void installSdlUrlOpener(Engine& engine);
