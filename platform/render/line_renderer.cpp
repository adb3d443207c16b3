/*
 * Edits a line's points within bounds and returns them in world space, using either the object's
 * true pose or its drawn one.
 */
#include "platform/render/line_renderer.hpp"

#include <algorithm>

#include "platform/core/transform.hpp"

void LineRenderer::setPositionCount(int count) {
  // Clamping comes before the cast, because a negative int would become a huge size_t. Thus -3
  // gives 0 points and 20000 gives 10000; points below the new count keep their values.
  points.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxPositionCount)));
}

void LineRenderer::setPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) points[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
  if (index >= 0 && index < positionCount()) return points[static_cast<std::size_t>(index)];
  return {};
}

namespace {
// The points in world space through `place`, a transform's true or drawn point mapping.
template <class Place>
std::vector<Vec3> placed(const std::vector<Vec3>& points, bool worldSpace, Place place) {
  // World-space points are returned as they are, and the transform is not consulted.
  if (worldSpace) return points;
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (const Vec3& p : points)
    out.push_back(place(p));
  return out;
}
}  // namespace

std::vector<Vec3> LineRenderer::worldPoints() const {
  return placed(points, useWorldSpace, [this](Vec3 p) { return transform().transformPoint(p); });
}

std::vector<Vec3> LineRenderer::drawnWorldPoints() const {
  return placed(points, useWorldSpace,
                [this](Vec3 p) { return transform().drawnTransformPoint(p); });
}
