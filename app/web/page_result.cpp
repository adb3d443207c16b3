#include "app/web/page_result.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/flow/game_behaviour.hpp"
#include "game/parking/stats_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

void PageResult::frameRan(Engine& engine, double milliseconds) {
  frames_.push_back(milliseconds);
  if (won_) return;
  const auto games = engine.findAll<gameBehaviour>();
  if (games.empty() || games.front()->currentStateID() != GameStates::win) return;
  won_ = true;
  // The level's time as the win recorded it, on the flow's own object.
  if (const auto* stats = games.front()->gameObject().getComponent<statsBehaviour>())
    time_ = stats->result();
}

std::string PageResult::json(const Engine& engine) const {
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  nlohmann::json out;
  out["scene"] = scene_;
  out["won"] = won_;
  out["time"] = time_;
  out["frames"] = engine.frameCount();
  out["frameMedianMs"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
  out["frameWorstMs"] = sorted.empty() ? 0.0 : sorted.back();
  return out.dump();
}
