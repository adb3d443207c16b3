#pragma once
// The level designer's measures of a level, printed by --check-level as one table: how many
// frames the solution's steering and its final stop may move, earlier or later, and still win in
// the best slot; how close the solution passes each obstacle (an obstacle the level names as its
// challenge must come within kChallengeMetres); the time limit as a multiple of the solution's
// time; and the screen rules (app/level_checks/screen_rules.hpp).
#include <string>
#include <vector>

#include "app/level_checks/solution_run.hpp"
#include "app/runners/runtime.hpp"

constexpr float kChallengeMetres = 1.5f;
// The window is searched this far each way; a wider one prints with a "+".
constexpr int kMaxShiftFrames = 12;

struct ShiftWindow {
  int earlier = 0, later = 0;  // frames, each at most kMaxShiftFrames
  bool found = false;          // the script has such events
};

struct LevelMeasures {
  std::string level;
  SolutionOutcome outcome;
  ShiftWindow steering;  // the tightest of its turns
  ShiftWindow stop;
  std::vector<std::string> problems;  // the rules the measures break, one line each
};

// `text` is the solution script. Nothing is measured when the solution does not win.
LevelMeasures measureLevel(const std::string& level, const std::string& label,
                           const std::string& text, const RuntimeOptions& runtime);

// The table: a header and one line per level; then each level's obstacles by closest approach.
std::string measuresTable(const std::vector<LevelMeasures>& levels);
