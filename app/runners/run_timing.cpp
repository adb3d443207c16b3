/*
 * Gathers durations in seconds and sums them up as milliseconds and microseconds. Frame costs
 * collect in exact_ until it is full and then move to histogram_; whether histogram_ is empty
 * tells the two states apart. The mean and maximum come from running totals, while the median and
 * 99th percentile go through ranked, which reads the store in use.
 */
#include "app/runners/run_timing.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {

// Thousandths are finer than the clock's reading of a frame can be trusted.
double rounded(double value) {
  return std::round(value * 1e3) / 1e3;
}
double microseconds(double seconds) {
  return rounded(seconds * 1e6);
}
double milliseconds(double seconds) {
  return rounded(seconds * 1e3);
}

}  // namespace

void RunTiming::addFrame(double seconds) {
  // The negated test catches NaN as well, which would otherwise spoil the sum for good.
  if (!(seconds >= 0.0)) seconds = 0.0;  // a clock read that went backwards
  min_ = count_ == 0 ? seconds : std::min(min_, seconds);
  max_ = std::max(max_, seconds);
  sum_ += seconds;
  ++count_;
  if (histogram_.empty() && exact_.size() < kExactFrames) {
    exact_.push_back(seconds);
    return;
  }
  // First reached by frame 65,537: the 65,536 kept costs are replayed into the buckets before they
  // are dropped, so the bucket counts still add up to all frames.
  if (histogram_.empty()) {
    histogram_.assign(kBuckets, 0);
    for (double s : exact_)
      addToHistogram(s);
    exact_.clear();
    exact_.shrink_to_fit();
  }
  addToHistogram(seconds);
}

// The bucket is the number of 1% steps above kSmallest, rounded down: 1 ms is 100,000 times 10 ns,
// and ln(100000) / ln(1.01) is about 1157.04, so bucket 1157. Costs of 10 ns or less go to bucket
// 0 without taking a logarithm of zero, and very long ones go to the last bucket.
void RunTiming::addToHistogram(double seconds) {
  const double steps = seconds > kSmallest ? std::log(seconds / kSmallest) / std::log(kGrowth) : 0;
  const auto bucket = static_cast<std::size_t>(std::min(steps, double(kBuckets - 1)));
  ++histogram_[bucket];
}

// The rank must lie between 1 and count_, because rank - 1 is used as an index.
double RunTiming::ranked(std::uint64_t rank) const {
  if (histogram_.empty()) {
    std::vector<double> sorted = exact_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(rank - 1), sorted.end());
    return sorted[rank - 1];
  }
  std::uint64_t seen = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    seen += histogram_[b];
    if (seen < rank) continue;
    // The bucket's middle, on the log scale it is cut on.
    const double middle = kSmallest * std::pow(kGrowth, static_cast<double>(b) + 0.5);
    // The clamp keeps a bucket's middle within the costs really seen: if all frames cost the same,
    // the answer is exact.
    return std::clamp(middle, min_, max_);
  }
  return max_;
}

std::string RunTiming::json(const std::string& scene) const {
  nlohmann::ordered_json out;
  out["scene"] = scene;
  out["load_ms"] = milliseconds(loadSeconds_);
  out["frames"] = count_;
  nlohmann::ordered_json frames = nlohmann::ordered_json::object();
  if (count_ > 0) {
    const std::uint64_t n = count_;
    // Nearest rank: the smallest value with at least that share of the frames at or below it.
    const auto rank = static_cast<std::uint64_t>(std::ceil(0.99 * static_cast<double>(n)));
    // An even count averages the two middle values: 4 frames use ranks 2 and 3, 5 frames use rank
    // 3 alone.
    const double median = n % 2 ? ranked(n / 2 + 1) : (ranked(n / 2) + ranked(n / 2 + 1)) / 2.0;
    frames["mean"] = microseconds(sum_ / static_cast<double>(n));
    frames["median"] = microseconds(median);
    frames["p99"] = microseconds(ranked(std::clamp<std::uint64_t>(rank, 1, n)));
    frames["max"] = microseconds(max_);
  }
  out["frame_us"] = frames;
  out["teardown_ms"] = milliseconds(tearDownSeconds_);
  // The replace handler substitutes invalid UTF-8 in the scene name, where the default one would
  // throw.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
