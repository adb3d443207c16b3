#include "app/runners/run_timing.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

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

std::string RunTiming::json(const std::string& scene) const {
  nlohmann::ordered_json out;
  out["scene"] = scene;
  out["load_ms"] = milliseconds(loadSeconds_);
  out["frames"] = frameSeconds_.size();
  nlohmann::ordered_json frames = nlohmann::ordered_json::object();
  if (!frameSeconds_.empty()) {
    std::vector<double> sorted = frameSeconds_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Nearest rank: the smallest value with at least that share of the frames at or below it.
    const auto at = [&](double share) {
      const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(n)));
      return sorted[std::clamp<std::size_t>(rank, 1, n) - 1];
    };
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    const double sum = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    frames["mean"] = microseconds(sum / static_cast<double>(sorted.size()));
    frames["median"] = microseconds(median);
    frames["p99"] = microseconds(at(0.99));
    frames["max"] = microseconds(sorted.back());
  }
  out["frame_us"] = frames;
  out["teardown_ms"] = milliseconds(tearDownSeconds_);
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
