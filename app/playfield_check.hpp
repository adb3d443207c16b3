#pragma once
// Whether a level keeps what the player must see clear of the on-screen controls: no wall,
// pillar ("enemy"), parked car ("enemy_car"), slot ("Finish") or the car's start pose ("Player")
// under the wheel, the pedals, the gear stick, their gauges, the pause button or the timer, at
// each window shape the game supports and in both hands' layouts.
#include <string>
#include <vector>

#include "app/runtime.hpp"

class Engine;

struct PlayfieldLayout {
  int width, height;
  bool leftHanded;
  std::string describe() const;  // "1024x768, left-handed"
};

// 16:9, 16:10, 4:3 and 21:9, each in both hands' layouts.
std::vector<PlayfieldLayout> playfieldLayouts();

// The pause button appears with play; the check takes it as it will stand.
void showPauseButton(Engine& engine);

struct PlayfieldScan {
  std::size_t controls = 0;           // control rectangles found
  std::size_t things = 0;             // objects checked against them
  std::vector<std::string> overlaps;  // "car (Player) under /Canvas/controls/steeringWheel"
};

// The engine's current scene as it stands, laid out for its screen (run a frame after loading).
PlayfieldScan scanPlayfield(Engine& engine);

// Loads the level on a headless engine of its own at the layout (a fresh store, no ads, the
// pause button shown), runs two frames to lay it out and scans it.
struct PlayfieldRun {
  bool loaded = false;
  PlayfieldScan scan;
};
PlayfieldRun runPlayfield(const std::string& scene, const PlayfieldLayout& layout,
                          const RuntimeOptions& runtime);
