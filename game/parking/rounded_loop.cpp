#include "game/parking/rounded_loop.hpp"

#include <cmath>

namespace {

// Turns closer together than this are one point.
constexpr float kSamePoint = 1e-4f;

}  // namespace

RoundedLoop::RoundedLoop(const std::vector<Vec2>& corners, float cornerRadius) {
  std::vector<Vec2> pts;
  for (Vec2 p : corners)
    if (pts.empty() || (p - pts.back()).length() > kSamePoint) pts.push_back(p);
  while (pts.size() > 1 && (pts.front() - pts.back()).length() <= kSamePoint)
    pts.pop_back();
  if (!corners.empty()) first_ = corners.front();
  if (pts.size() < 2) return;
  const std::size_t n = pts.size();
  // Where each corner's arc begins and ends (the corner itself when it is not rounded).
  std::vector<Vec2> arcIn(n), arcOut(n);
  std::vector<Piece> arcs(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = pts[(i + n - 1) % n], here = pts[i], next = pts[(i + 1) % n];
    const float inLength = (here - prev).length(), outLength = (next - here).length();
    const Vec2 in = (here - prev) / inLength, out = (next - here) / outLength;
    const float turn = std::atan2(in.x * out.y - in.y * out.x, Vec2::dot(in, out));
    arcIn[i] = arcOut[i] = here;
    const float half = std::fabs(turn) / 2.0f;
    // A corner turned back on itself (a U) or barely turned is not rounded.
    if (cornerRadius <= 0.0f || half < 1e-3f || half > 1.5f) continue;
    const float cut =
        std::fmin(cornerRadius * std::tan(half), std::fmin(inLength, outLength) / 2.0f);
    const float radius = cut / std::tan(half);
    arcIn[i] = here - in * cut;
    arcOut[i] = here + out * cut;
    const float side = turn > 0.0f ? 1.0f : -1.0f;
    Piece arc;
    arc.start = arcIn[i] + Vec2(-in.y, in.x) * (radius * side);  // the centre
    arc.radius = radius;
    arc.startAngle = std::atan2(arcIn[i].y - arc.start.y, arcIn[i].x - arc.start.x);
    arc.sweep = turn;
    arc.length = radius * std::fabs(turn);
    arcs[i] = arc;
  }
  // The loop starts on the run leaving the first corner.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = k, j = (k + 1) % n;
    addRun(arcOut[i], arcIn[j]);
    if (arcs[j].length > 0.0f) {
      pieces_.push_back(arcs[j]);
      length_ += arcs[j].length;
    }
  }
  first_ = arcOut[0];
}

void RoundedLoop::addRun(Vec2 from, Vec2 to) {
  const float l = (to - from).length();
  if (l <= 0.0f) return;
  Piece run;
  run.start = from;
  run.direction = (to - from) / l;
  run.length = l;
  pieces_.push_back(run);
  length_ += l;
}

LoopPose RoundedLoop::pose(float distance) const {
  if (length_ <= 0.0f) return {first_, 0.0f};
  float d = std::fmod(distance, length_);
  if (d < 0.0f) d += length_;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    // The last piece also takes what rounding leaves over of the length.
    if (d > p.length && i + 1 < pieces_.size()) {
      d -= p.length;
      continue;
    }
    d = std::fmin(d, p.length);
    if (p.radius <= 0.0f)
      return {p.start + p.direction * d, std::atan2(p.direction.y, p.direction.x) * kRad2Deg};
    const float side = p.sweep > 0.0f ? 1.0f : -1.0f;
    const float angle = p.startAngle + side * d / p.radius;
    const Vec2 at = p.start + Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    return {at, (angle + side * 1.5707963f) * kRad2Deg};
  }
  return {first_, 0.0f};
}
