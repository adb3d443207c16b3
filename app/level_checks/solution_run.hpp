#pragma once
// A level's solution played headless as the level tests play it (the solutions' frame delta and
// seed, a fresh store in memory, no ads, the key controls installed), with what the level check
// reads from the run: how it ends and in which slot, when play started, the time limit and,
// when asked, how close the car (and what it tows) came to each obstacle.
#include <string>
#include <utility>
#include <vector>

#include "app/runners/runtime.hpp"
#include "app/scripts/input_script.hpp"
#include "platform/util/math.hpp"

struct SolutionOutcome {
  enum class End { win, lose, ended };
  End end = End::ended;
  bool loaded = false;
  long frame = 0;          // of the win or the loss; otherwise the last frame run
  long playFrame = 0;      // the first frame of play, after the count-down; 0 when play never began
  int stars = 0;           // of the slot won in
  int bestStars = 0;       // of the level's best slot
  std::string slot;        // the name of the slot won in
  float timeLimit = 0.0f;  // seconds; 0 without one
  std::string idea;        // the level's levelIdeaBehaviour, when it has one
  std::vector<std::string> challenge;  // the obstacles it names
  // With `measureApproaches`: every obstacle ("enemy", "enemy_car") and the closest the car and
  // its trailer came to it up to the end, in metres (0 for a touch), nearest first.
  std::vector<std::pair<std::string, float>> approaches;

  bool wonInBest() const { return end == End::win && stars >= bestStars; }
  // Seconds of play up to the win.
  double playSeconds() const;
};

SolutionOutcome playSolution(const std::string& level, ParsedScript script,
                             const std::string& label, const RuntimeOptions& runtime,
                             bool measureApproaches);

// The distance between two convex polygons (world points in order), 0 when they overlap.
float polygonDistance(const std::vector<Vec2>& a, const std::vector<Vec2>& b);
