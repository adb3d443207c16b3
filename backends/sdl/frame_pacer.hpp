#pragma once
// How long the window waits between frames: the frame cap (30, 60 or the display's rate), and
// a low idle rate once frame after frame shows the same picture with no input coming in (menus,
// pause and end panels at rest). Any input or change on screen brings the full rate back at once.
#include <cstdint>

class FramePacer {
 public:
  static constexpr int kIdleRate = 10;
  // Frames that must look alike before the rate drops, so a one-frame pause in an animation
  // does not slow it.
  static constexpr int kStillFramesBeforeIdle = 3;

  // 30 or 60 frames a second; 0 or less follows the display (`displayRate`).
  void setCap(int framesPerSecond) { cap_ = framesPerSecond; }
  int cap() const { return cap_; }
  void setDisplayRate(int hz) { display_rate_ = hz > 0 ? hz : 60; }

  // After each frame: what it showed and whether any input came in before it.
  void frameShown(std::uint64_t signature, bool input);
  bool idle() const { return still_frames_ >= kStillFramesBeforeIdle; }

  // Seconds from the start of one frame to the start of the next.
  double framePeriod() const;

 private:
  int cap_ = 60;
  int display_rate_ = 60;
  std::uint64_t last_signature_ = 0;
  bool has_signature_ = false;
  int still_frames_ = 0;
};
