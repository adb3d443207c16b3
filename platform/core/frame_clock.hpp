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
  // Engine only, after the frame's input: when that input changed the time scale (a pause
  // button), the frame's scaled delta, time and steps are worked out again with the new scale,
  // so that no step runs in a frame after time was stopped. Returns the steps due.
  int rescaleFrame(int steps);
  // Engine only: brackets the per-step callbacks so that deltaTime() gives the step length.
  void setInFixedStep(bool inside) {
    in_fixed_step_ = inside;
    if (inside) ++fixed_steps_;
  }
  bool inFixedStep() const { return in_fixed_step_; }
  // Fixed steps begun since the start; inside a step, that step's number.
  long fixedStepCount() const { return fixed_steps_; }
  // How far the scaled time has come from the last fixed step towards the next one, in [0, 1):
  // what is drawn between steps stands this far from the last step's pose to the next.
  float stepFraction() const;

 private:
  // The scaled part of beginFrame: delta, time and the steps due.
  int scaleFrame();

  float delta_ = 0.0f;
  float unscaled_delta_ = 0.0f;
  double time_ = 0.0;
  double unscaled_time_ = 0.0;
  float time_scale_ = 1.0f;
  double hold_until_ = 0.0;
  bool frame_held_ = false;
  double accumulator_ = 0.0;
  // As the frame began: the scale, and the time and accumulator before its delta was added.
  float frame_scale_ = 1.0f;
  double time_before_frame_ = 0.0;
  double accumulator_before_frame_ = 0.0;
  long frame_ = 0;
  long fixed_steps_ = 0;
  bool in_fixed_step_ = false;
};
