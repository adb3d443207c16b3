/*
 * Gathers the cost of each frame and the first win, then sums them up as JSON. frameRan must be
 * called once per frame and in order, because json takes the worst frame's number from its place
 * in the list. Game time is the frame's cost less its drawing.
 */
#include "app/web/page_result.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/flow/game_behaviour.hpp"
#include "game/parking/stats_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

// The value `part` of the way up the sorted values (0.5: the median).
double quantile(std::vector<double> values, double part) {
  if (values.empty()) return 0.0;
  // The index is rounded down: for four values 0.5 * 3 gives 1, the second smallest. nth_element
  // reorders the values, hence the copy.
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(part * (values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

}  // namespace

void PageResult::frameRan(Engine& engine, double milliseconds, double drawingMilliseconds) {
  frames_.push_back(milliseconds);
  games_.push_back(milliseconds - drawingMilliseconds);
  // After the first win the search stops and the recorded time stays as it was.
  if (won_) return;
  const auto games = engine.findAll<gameBehaviour>();
  if (games.empty() || games.front()->currentStateID() != GameStates::win) return;
  won_ = true;
  // The level's time as the win recorded it, on the flow's own object.
  if (const auto* stats = games.front()->gameObject().getComponent<statsBehaviour>())
    time_ = stats->result();
}

std::string PageResult::json(const Engine& engine) const {
  nlohmann::json out;
  out["scene"] = scene_;
  out["won"] = won_;
  out["time"] = time_;
  out["frames"] = engine.frameCount();
  out["frameMedianMs"] = quantile(frames_, 0.5);
  out["frameP99Ms"] = quantile(frames_, 0.99);
  const auto worst = std::max_element(frames_.begin(), frames_.end());
  out["frameWorstMs"] = frames_.empty() ? 0.0 : *worst;
  out["frameWorstAt"] = worst - frames_.begin() + 1;  // the frame's number, from 1
  out["gameMedianMs"] = quantile(games_, 0.5);
  return out.dump();
}
