#include "app/web/page_result.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/flow/game_behaviour.hpp"
#include "game/parking/stats_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

}  // namespace

void PageResult::frameRan(Engine& engine, double milliseconds, double drawingMilliseconds) {
  frames_.push_back(milliseconds);
  games_.push_back(milliseconds - drawingMilliseconds);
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
  out["frameMedianMs"] = median(frames_);
  out["frameWorstMs"] = frames_.empty() ? 0.0 : *std::max_element(frames_.begin(), frames_.end());
  out["gameMedianMs"] = median(games_);
  return out.dump();
}
