#include "platform/core/frame_clock.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/util/log.hpp"

void FrameClock::setTimeScale(float scale) {
  if (!std::isfinite(scale)) {
    Log::error("time scale " + std::to_string(scale) + " refused: not a finite number");
    return;
  }
  time_scale_ = scale > 0.0f ? scale : 0.0f;
}

int FrameClock::beginFrame(float realDelta) {
  ++frame_;
  unscaled_delta_ = std::clamp(realDelta, 0.0f, kMaxFrameDelta);
  frame_held_ = held();
  unscaled_time_ += unscaled_delta_;
  frame_scale_ = time_scale_;
  time_before_frame_ = time_;
  accumulator_before_frame_ = accumulator_;
  return scaleFrame();
}

int FrameClock::rescaleFrame(int steps) {
  if (time_scale_ == frame_scale_) return steps;
  frame_scale_ = time_scale_;
  time_ = time_before_frame_;
  accumulator_ = accumulator_before_frame_;
  return scaleFrame();
}

int FrameClock::scaleFrame() {
  delta_ = frame_held_ ? 0.0f : unscaled_delta_ * time_scale_;
  time_ += delta_;
  if (delta_ <= 0.0f) return 0;
  // Steps are counted in scaled time, so slow motion also slows the physics. The tolerance keeps
  // a 1/50 s frame from drifting one step short through rounding.
  accumulator_ += delta_;
  int steps = 0;
  while (accumulator_ + 1e-7 >= kFixedStep && steps < kMaxStepsPerFrame) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  // Time the frame had no room for is dropped, not carried into the next frames.
  if (steps == kMaxStepsPerFrame || accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

float FrameClock::stepFraction() const {
  return static_cast<float>(std::clamp(accumulator_ / kFixedStep, 0.0, 1.0));
}
