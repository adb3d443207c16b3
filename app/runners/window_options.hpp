#pragma once
// Keeps the window on the player's display options: the frame cap and fullscreen, read from the
// stored options when the window opens (the command line may fix the cap for the run) and again
// whenever an option is written, e.g. on the settings screen.
#include <optional>

class Engine;
class SdlWindow;

// `fixedCap` (30, 60 or 0 for the display's rate) overrides the stored cap for the whole run.
void installWindowOptions(Engine& engine, SdlWindow& window, std::optional<int> fixedCap);

// The stored options as the window should open with them.
int storedFrameCap();
bool storedFullscreen();
