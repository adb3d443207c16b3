#pragma once
// Draws a polyline through its points, in world space or in the object's local space.
#include <cstddef>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;
  float width = 0.05f;
  Color color;
  // The alpha at the last point as a fraction of color's; it changes evenly along the points, so
  // 0 fades the line out towards its end.
  float endAlpha = 1.0f;
  bool loop = false;
  bool useWorldSpace = true;
  int sortingOrder = 0;

  // More points than any line of a level needs; a larger count is cut to it.
  static constexpr int kMaxPositionCount = 10000;

  int positionCount() const { return static_cast<int>(points.size()); }
  // New points are at the origin; a negative count empties the line.
  void setPositionCount(int count);
  // Out-of-range indices are ignored.
  void setPosition(int index, Vec3 p);
  Vec3 getPosition(int index) const;
  // Points in world space, whatever useWorldSpace says.
  std::vector<Vec3> worldPoints() const;
  // The same where the line is drawn this frame (a line in local space follows its object's
  // drawn pose between fixed steps).
  std::vector<Vec3> drawnWorldPoints() const;
};
