/*
 * Shows one stored value on a label and seeds the first records. The seeding comes before the
 * label's text is read, so a label for the score shows the seeded value at once.
 */
#include "game/records/stats_data.hpp"

#include "game/records/stats_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/format.hpp"

namespace {
constexpr int kFirstSuperScore = 1;
constexpr int kFirstScore = 250000;
}  // namespace

std::string StatsData::storedText(const std::string& key) {
  if (std::string text = StatsManager::GetStringByName(key); !text.empty()) return text;
  // A value that formats as all zeros counts as absent, so an int 0 falls through to the float,
  // and a float of 0.004 ends as "-".
  if (std::string text = formatNumber(StatsManager::GetIntByName(key), "00"); text != "00")
    return text;
  if (std::string text = formatNumber(StatsManager::GetFloatByName(key), "00.00"); text != "00.00")
    return text;
  return "-";
}

void StatsData::onEnable() {
  if (StatsManager::superScore() <= 0) {
    StatsManager::setSuperScore(kFirstSuperScore);
    StatsManager::setScore(kFirstScore);
  }
  // Covers a store seeded earlier whose score has since dropped to 0 or below.
  if (StatsManager::score() <= 0) StatsManager::setScore(1);
  if (auto* label = getComponent<TextLabel>()) label->setText("$" + storedText(variableName));
}

void register_records(ComponentRegistry& registry) {
  registry.kind<StatsData>("StatsData").field("variableName", &StatsData::variableName);
}
