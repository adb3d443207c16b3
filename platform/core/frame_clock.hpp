#pragma once
// Frame timing. Delta and time are scaled by the time scale; inside a physics step the delta is the
// step length. With the time scale at 0 the delta is 0, time stands still and no steps run.

class FrameClock {
 public:
  static constexpr float kFixedStep = 0.02f;            // physics step, seconds of scaled time
  static constexpr float kMaxFrameDelta = 1.0f / 3.0f;  // a stall never moves the game further

  float deltaTime() const { return in_fixed_step_ ? kFixedStep : delta_; }
  float unscaledDeltaTime() const { return unscaled_delta_; }
  float time() const { return time_; }
  float unscaledTime() const { return unscaled_time_; }
  float timeScale() const { return time_scale_; }
  // Negative scales are treated as 0.
  void setTimeScale(float scale) { time_scale_ = scale > 0.0f ? scale : 0.0f; }
  long frameCount() const { return frame_; }
  // Holds the game still for `seconds` of unscaled time from now without touching the time
  // scale (a crash kept on screen): frames that begin held have a zero delta, and the engine
  // only takes input and draws in them. The time scale is left to pause and resume.
  void holdFor(float seconds) { hold_until_ = unscaled_time_ + (seconds > 0.0f ? seconds : 0.0f); }
  bool held() const { return unscaled_time_ < hold_until_; }
  // The current frame began held.
  bool frameHeld() const { return frame_held_; }

  // Engine only: starts a frame of `realDelta` seconds and returns the number of fixed steps due.
  int beginFrame(float realDelta);
  // Engine only: brackets the per-step callbacks so that deltaTime() gives the step length.
  void setInFixedStep(bool inside) { in_fixed_step_ = inside; }

 private:
  float delta_ = 0.0f;
  float unscaled_delta_ = 0.0f;
  float time_ = 0.0f;
  float unscaled_time_ = 0.0f;
  float time_scale_ = 1.0f;
  float hold_until_ = 0.0f;
  bool frame_held_ = false;
  double accumulator_ = 0.0;
  long frame_ = 0;
  bool in_fixed_step_ = false;
};
