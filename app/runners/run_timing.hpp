#pragma once
// The headless runner's own clock: how long the start scene took to load, what each frame cost
// and how long the scene took to tear down, written as one JSON object when the run ends.
#include <chrono>
#include <string>
#include <vector>

class RunTiming {
 public:
  using Clock = std::chrono::steady_clock;

  void loaded(Clock::time_point start) { loadSeconds_ = since(start); }
  void frame(Clock::time_point start) { addFrame(since(start)); }
  void addFrame(double seconds) { frameSeconds_.push_back(seconds); }
  void tornDown(Clock::time_point start) { tearDownSeconds_ = since(start); }

  // {"scene", "load_ms", "frames", "frame_us": {"mean", "median", "p99", "max"}, "teardown_ms"}
  std::string json(const std::string& scene) const;

 private:
  static double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  double loadSeconds_ = 0.0;
  double tearDownSeconds_ = 0.0;
  std::vector<double> frameSeconds_;
};
