#include "platform/render/line_renderer.hpp"

#include <algorithm>

#include "platform/core/transform.hpp"

void LineRenderer::setPositionCount(int count) {
  points.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxPositionCount)));
}

void LineRenderer::setPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) points[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
  if (index >= 0 && index < positionCount()) return points[static_cast<std::size_t>(index)];
  return {};
}

std::vector<Vec3> LineRenderer::worldPoints() const {
  if (useWorldSpace) return points;
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (const Vec3& p : points)
    out.push_back(transform().transformPoint(p));
  return out;
}
