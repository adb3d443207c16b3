#include "platform/core/frame_clock.hpp"

#include <algorithm>

int FrameClock::beginFrame(float realDelta) {
  ++frame_;
  unscaled_delta_ = std::clamp(realDelta, 0.0f, kMaxFrameDelta);
  frame_held_ = held();
  unscaled_time_ += unscaled_delta_;
  delta_ = frame_held_ ? 0.0f : unscaled_delta_ * time_scale_;
  time_ += delta_;
  if (delta_ <= 0.0f) return 0;
  // Steps are counted in scaled time, so slow motion also slows the physics. The tolerance keeps
  // a 1/50 s frame from drifting one step short through rounding.
  accumulator_ += delta_;
  int steps = 0;
  while (accumulator_ + 1e-7 >= kFixedStep) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}
