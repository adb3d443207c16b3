#pragma once
// The headless runner's own clock: how long the start scene took to load, what each frame cost
// and how long the scene took to tear down, written as one JSON object when the run ends.
// Memory stays bounded however long the run: the first kExactFrames costs are kept as they are
// (their median and 99th percentile are exact); past that they go into a histogram of buckets
// 1% wide, which gives both within 1%. The mean and the worst are always exact.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class RunTiming {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kExactFrames = 1 << 16;

  void loaded(Clock::time_point start) { loadSeconds_ = since(start); }
  void frame(Clock::time_point start) { addFrame(since(start)); }
  void addFrame(double seconds);
  void tornDown(Clock::time_point start) { tearDownSeconds_ = since(start); }

  // {"scene", "load_ms", "frames", "frame_us": {"mean", "median", "p99", "max"}, "teardown_ms"}
  std::string json(const std::string& scene) const;

 private:
  // Buckets from 10 ns up, each 1% wider than the last: 2,400 of them reach past 200 s.
  static constexpr double kSmallest = 1e-8;
  static constexpr double kGrowth = 1.01;
  static constexpr std::size_t kBuckets = 2400;

  static double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  void addToHistogram(double seconds);
  // The value of nearest rank `rank` (1-based) among all frames.
  double ranked(std::uint64_t rank) const;

  double loadSeconds_ = 0.0;
  double tearDownSeconds_ = 0.0;
  std::uint64_t count_ = 0;
  double sum_ = 0.0;
  double max_ = 0.0;
  double min_ = 0.0;
  std::vector<double> exact_;             // while count_ <= kExactFrames
  std::vector<std::uint64_t> histogram_;  // afterwards, kBuckets counts
};
