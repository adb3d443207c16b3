#pragma once
// Frame timing. Delta and time are scaled by the time scale; inside a physics step the delta is the
// step length. With the time scale at 0 the delta is 0, time stands still and no steps run.

class FrameClock {
 public:
  static constexpr float kFixedStep = 0.02f;            // physics step, seconds of scaled time
  static constexpr float kMaxFrameDelta = 1.0f / 3.0f;  // a stall never moves the game further
  // However high the time scale, a frame runs at most this many steps (the game slows down
  // instead of the frame never ending).
  static constexpr int kMaxStepsPerFrame = 64;

  float deltaTime() const { return in_fixed_step_ ? kFixedStep : delta_; }
  float unscaledDeltaTime() const { return unscaled_delta_; }
  // Kept in double: a float stops advancing by a frame's delta after about three days.
  float time() const { return static_cast<float>(time_); }
  double timeSinceStart() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaled_time_); }
  double unscaledTimeSinceStart() const { return unscaled_time_; }
  float timeScale() const { return time_scale_; }
  // Negative scales are treated as 0; a scale that is not a finite number is refused (the
  // scale stays) with one error line.
  void setTimeScale(float scale);
  long frameCount() const { return frame_; }
  // Holds the game still for `seconds` of unscaled time from now without touching the time
  // scale (a crash kept on screen): frames that begin held have a zero delta, and the engine
  // only takes input and draws in them. The time scale is left to pause and resume.
  void holdFor(float seconds) { hold_until_ = unscaled_time_ + (seconds > 0.0f ? seconds : 0.0f); }
  // The tolerance lets 25 frames of 0.02 s (a float each) make the half second they stand for.
  bool held() const { return unscaled_time_ + 1e-6 < hold_until_; }
  // The current frame began held.
  bool frameHeld() const { return frame_held_; }

  // Engine only: starts a frame of `realDelta` seconds and returns the number of fixed steps due.
  int beginFrame(float realDelta);
  // Engine only: brackets the per-step callbacks so that deltaTime() gives the step length.
  void setInFixedStep(bool inside) { in_fixed_step_ = inside; }

 private:
  float delta_ = 0.0f;
  float unscaled_delta_ = 0.0f;
  double time_ = 0.0;
  double unscaled_time_ = 0.0;
  float time_scale_ = 1.0f;
  double hold_until_ = 0.0;
  bool frame_held_ = false;
  double accumulator_ = 0.0;
  long frame_ = 0;
  bool in_fixed_step_ = false;
};
