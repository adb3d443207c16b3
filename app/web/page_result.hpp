#pragma once
// What a scripted run in the page reports for tools: the scene, whether the level was won and
// in what recorded time, the frames run and the frame times measured in the page.
#include <string>
#include <vector>

class Engine;

class PageResult {
 public:
  explicit PageResult(std::string scene) : scene_(std::move(scene)) {}
  // After each frame: its cost in milliseconds, the part of it spent drawing, and the level's
  // state.
  void frameRan(Engine& engine, double milliseconds, double drawingMilliseconds);
  // One JSON object: {"scene", "won", "time", "frames", "frameMedianMs", "frameP99Ms",
  // "frameWorstMs", "frameWorstAt", "gameMedianMs"} (the last without the drawing).
  std::string json(const Engine& engine) const;

 private:
  std::string scene_;
  bool won_ = false;
  float time_ = 0.0f;
  std::vector<double> frames_;
  std::vector<double> games_;
};
