#pragma once
// Runs the game in a window until the player closes it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/runners/runtime.hpp"

struct WindowRunOptions {
  std::string scene = "level_1";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::optional<int> frameCap;  // 30, 60 or 0 (the display's rate); unset: the stored option
  long frames = -1;             // stop after this many frames when positive (tests)
  std::string screenshot;       // written after the last frame when not empty
  RuntimeOptions runtime;
  // Record the player's input into this script, or play this script instead of the player's
  // input (app/scripts/window_script.hpp); both run on `dt` and `seed`, without ads and, unless a
  // store was given, on a fresh store in memory.
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  float dt = 1.0f / 60.0f;
  std::uint64_t seed = 0;
};

// 0 when the player quit, 2 when there is no display (after one line saying so and naming the
// headless mode), the scene cannot be loaded or a script cannot be read or written, 1 when the
// screenshot or the end of a recording failed. Runs the window code of the front-end module
// (app/front_end/front_end.hpp), loading it first when needed.
int runWindow(const WindowRunOptions& options);

// The same, in the code that holds the window and sound libraries.
int openWindowAndRun(const WindowRunOptions& options);
