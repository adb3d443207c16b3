#pragma once
// A closed path through corner points, its corners rounded by arcs: straight runs between the
// corners, each corner cut by an arc of the given radius (smaller where the runs beside it are
// too short for it). pose(d) is the point d metres along it and the way it faces there, so a
// body driven along it turns smoothly at the corners.
#include <vector>

#include "platform/util/math.hpp"

struct LoopPose {
  Vec2 position;
  float headingDegrees = 0.0f;  // counter-clockwise from +x, the direction of travel
};

class RoundedLoop {
 public:
  RoundedLoop() = default;
  // Fewer than two distinct points make an empty loop (length 0, every pose at the first point).
  RoundedLoop(const std::vector<Vec2>& corners, float cornerRadius);

  float length() const { return length_; }
  // Any distance: it wraps round the loop, negative ones too.
  LoopPose pose(float distance) const;

 private:
  struct Piece {
    Vec2 start;            // a run's start, or an arc's centre
    Vec2 direction;        // a run's unit direction
    float radius = 0;      // 0 for a run
    float startAngle = 0;  // an arc's angle from its centre at its start, radians
    float sweep = 0;       // an arc's signed turn, radians (positive: to the left)
    float length = 0;
  };
  void addRun(Vec2 from, Vec2 to);

  std::vector<Piece> pieces_;
  float length_ = 0.0f;
  Vec2 first_;
};
