#pragma once
// Whether a level keeps what the player must see clear of the on-screen controls: no wall,
// pillar ("enemy"), parked car ("enemy_car"), slot ("Finish") or the car's start pose ("Player")
// under the wheel, the pedals, the gear stick, their gauges, the pause button, the timer or a
// garage door's button, at each window shape the game supports and in both hands' layouts. The
// playfield test and `parking --check-level` share these pieces.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/math.hpp"

class Camera;
class Engine;
class GameObject;
class RectTransform;

// A rectangle in screen pixels, y up.
struct ScreenBox {
  float x0, y0, x1, y1;
  bool overlaps(const ScreenBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool within(const ScreenBox& o) const {
    return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1;
  }
};

struct PlayfieldLayout {
  int width, height;
  bool leftHanded;
  std::string describe() const;  // "1024x768, left-handed"
};

// 16:9, 16:10, 4:3 and 21:9, each in both hands' layouts.
std::vector<PlayfieldLayout> playfieldLayouts();

// The level solutions are written for this frame delta and seed; a run longer than this many
// frames is longer than any level's time limit at that rate.
constexpr float kSolutionDelta = 1.0f / 64.0f;
constexpr std::uint64_t kSolutionSeed = 7;
constexpr long kSolutionFrames = 20000;

// The pause button appears with play; the check takes it as it will stand.
void showPauseButton(Engine& engine);

// The screen rectangles of the controls that show, by path.
std::vector<std::pair<std::string, ScreenBox>> controlZones(Engine& engine);

// The screen bounds of a UI rectangle, turned or not.
ScreenBox screenBoxOf(const RectTransform& rect);
// The screen bounds of an object's box collider, or of a unit square when it has none.
ScreenBox screenBoxOf(const Camera& camera, GameObject& o);

// The active walls, pillars, parked cars and slots, and with `player` the car and what it tows.
std::vector<GameObject*> playfieldThings(Engine& engine, bool player);

struct PlayfieldScan {
  std::size_t controls = 0;           // control rectangles found
  std::size_t things = 0;             // objects checked against them
  std::vector<std::string> overlaps;  // "car (Player) under /Canvas/controls/steeringWheel"
};

// The engine's current scene as it stands, laid out for its screen (run a frame after loading),
// seen through its main camera.
PlayfieldScan scanPlayfield(Engine& engine);

// Loads the level on a headless engine of its own at the layout (a fresh store, no ads, the
// pause button shown), runs two frames to lay it out and scans it.
struct PlayfieldRun {
  bool loaded = false;
  bool followed = false;  // the view follows the car: the scan holds for the start only
  PlayfieldScan scan;
};
PlayfieldRun runPlayfield(const std::string& scene, const PlayfieldLayout& layout,
                          const RuntimeOptions& runtime);

// Whether the level's view follows the car (a SmoothCamera2D on the main camera).
bool followsTheCar(Engine& engine);

// A level whose view follows the car is checked along its solution: played at the layout's size
// (right-handed, a fresh store, the solutions' 1/64 s frames and seed), then, frame by frame up
// to the win, in the layout: the car (and what it tows) stays inside the window and clear of
// the controls, and so does every part of a wall, pillar, slot or parked car within
// kNearMetres of the car, what it could reach before it stops from top speed; farther things
// may slide under a control as the view moves. Each thing and control is reported once, at
// its first frame ("parkedTop7 (enemy_car) near the car under /Canvas/pauseButton at frame
// 412"); one line when the solution does not win at that size.
constexpr float kNearMetres = 3.0f;
std::vector<std::string> followedPlayfieldOverlaps(const std::string& scene,
                                                   const std::string& solutionLabel,
                                                   const std::string& solutionText,
                                                   const PlayfieldLayout& layout,
                                                   const RuntimeOptions& runtime);

// Where the view, the car and its trailer stood on each frame of the solution played
// right-handed at a screen size, up to the win. Both hands' layouts of a size share one drive.
struct Pose {
  Vec3 position;
  float rotation;
};
struct SolutionDrive {
  int width = 0, height = 0;
  std::vector<Pose> camera, car, trailer;
  // The slot arrow's screen rectangle on each frame it shows ("/Canvas/slotArrow").
  std::vector<std::optional<ScreenBox>> slotArrow;
  bool won = false;
};
SolutionDrive driveSolution(const std::string& scene, const std::string& label,
                            const std::string& text, int width, int height,
                            const RuntimeOptions& runtime);
// An engine for a level check, on `config` (headless, or a screen size): the game's registry, the
// runtime's backends and asset folders, a fresh store in memory, no ads.
std::unique_ptr<Engine> checkEngine(const RuntimeOptions& runtime, EngineConfig config);

// The level on a fresh headless engine at the layout (a fresh store, no ads), one frame in, with
// the pause button shown as in play and laid out; null when it does not load.
std::unique_ptr<Engine> settledLevelAt(const std::string& scene, const PlayfieldLayout& layout,
                                       const RuntimeOptions& runtime);
// Puts an object where a drive saw it.
void placeAt(GameObject& o, const Pose& pose);

// The check above on a drive already made at the layout's size.
std::vector<std::string> followedPlayfieldOverlaps(const std::string& scene,
                                                   const SolutionDrive& drive,
                                                   const PlayfieldLayout& layout,
                                                   const RuntimeOptions& runtime);
