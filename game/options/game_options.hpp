#pragma once
// The player's game options, read and written straight through the preference store under keys
// of their own (listed in the README). On/off options hold 2 for on and 1 for off; 0 (never
// written) reads as the option's default. Every write through here bumps version(), so the
// components of a running level can tell that an option changed and pick it up.
#include <string_view>

class GameOptions {
 public:
  GameOptions() = delete;

  static constexpr std::string_view kPathGuideKey = "option_path_guide";
  static constexpr std::string_view kGhostKey = "option_ghost";
  static constexpr std::string_view kHitboxesKey = "option_hitboxes";
  static constexpr std::string_view kLeftHandedKey = "option_left_handed";
  static constexpr std::string_view kFullscreenKey = "option_fullscreen";
  static constexpr std::string_view kFrameCapKey = "option_frame_cap";

  // The frame caps a player can choose; kDisplayRate follows the display's refresh.
  static constexpr int kDisplayRate = -1;
  static constexpr int kDefaultFrameCap = 60;
  // The levels up to this number show the path guide until the player chooses otherwise.
  static constexpr int kGuidedLevels = 5;

  // Level 1 to kGuidedLevels: on unless switched off; later levels (and other scenes): off
  // unless switched on.
  static bool pathGuide(int levelNumber);
  static void setPathGuide(bool on);
  // What the player chose for the path guide; kFirstLevels until a choice is made.
  enum class PathGuideChoice { kFirstLevels, kOn, kOff };
  static PathGuideChoice pathGuideChoice();
  static void setPathGuideChoice(PathGuideChoice choice);
  static bool ghost();  // default on
  static void setGhost(bool on);
  static bool hitboxes();  // default off
  static void setHitboxes(bool on);
  static bool leftHanded();  // default off
  static void setLeftHanded(bool on);
  static bool fullscreen();  // default off
  static void setFullscreen(bool on);
  // 30, 60 or kDisplayRate; anything else stored reads as kDefaultFrameCap.
  static int frameCap();
  static void setFrameCap(int framesPerSecond);

  static unsigned version();

  // N for a scene named "level_N" (N a positive decimal number), else 0.
  static int levelNumber(std::string_view sceneName);
  // The level number of the running engine's active scene.
  static int currentLevel();
};
