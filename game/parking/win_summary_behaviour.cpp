/*
 * Writes the measured time and the earned stars into two labels when show() is called. Each label
 * needs only its own source, so a missing one does not stop the other.
 */
#include "game/parking/win_summary_behaviour.hpp"

#include <string>

#include "game/parking/level_progress_behaviour.hpp"
#include "game/parking/stats_behaviour.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/format.hpp"

namespace {
// Counts are held to 0..3 in the text: 5 reads "3 of 3 stars", and -1 reads "0 of 3 stars"
// followed by the hint.
std::string starsWords(int stars) {
  if (stars >= 3) return "3 of 3 stars";
  const std::string earned = std::to_string(stars < 0 ? 0 : stars) + " of 3 stars";
  return earned + " - a tighter slot gives more";
}
}  // namespace

void winSummaryBehaviour::show() {
  if (TextLabel* label = timeText.get(); label && stats)
    label->setText(formatNumber(stats->result(), "0.0") + " s");
  if (TextLabel* label = starsText.get(); label && progress)
    label->setText(starsWords(progress->earnedStars()));
}

void register_win_summary(ComponentRegistry& registry) {
  using W = winSummaryBehaviour;
  registry.kind<W>("winSummaryBehaviour")
      .field("stats", &W::stats)
      .field("progress", &W::progress)
      .field("timeText", &W::timeText)
      .field("starsText", &W::starsText)
      .operation("show", &W::show);
}
