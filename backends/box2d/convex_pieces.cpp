/*
 * Turns a collider shape into circles or convex polygons in a body's own frame. placeShape maps
 * the shape there through the world, checks circles itself and hands polygon outlines to
 * convexPieces, which cleans them, makes them counter-clockwise and cuts them. The winding
 * matters: the corner, ear and area tests after that step read a positive cross product as a left
 * turn. Pieces too small to simulate are filtered out at the end, and placeShape compares the area
 * kept with the area wanted to tell whether a part was lost.
 */
#include "backends/box2d/convex_pieces.hpp"

#include "backends/box2d/box2d_include.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates beyond this are refused: the simulation's bounding boxes would lose all precision.
constexpr float kMaxCoordinate = 1.0e6f;
// The message in placeShape spells this number out, so the two must change together.
constexpr std::size_t kMaxOutlinePoints = 1000;
// Pieces smaller than this are too thin to simulate and are dropped.
constexpr float kMinEdge = b2_linearSlop;
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

// Twice the signed area of the triangle o, a, b, positive when the turn is counter-clockwise:
// (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for counter-clockwise outlines. Measuring from p[0] instead of the origin keeps the
// products small for shapes far out. An empty list gives 0, since the loop never reads p[0].
float signedArea(const std::vector<Vec2>& p) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i)
    twice += cross(p[0], p[i], p[(i + 1) % p.size()]);
  return twice * 0.5f;
}

bool usable(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < kMaxCoordinate &&
         std::fabs(p.y) < kMaxCoordinate;
}

// Drops corners that repeat the previous one or lie on the line through their neighbours.
std::vector<Vec2> simplified(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  for (Vec2 p : in)
    if (out.empty() || (p - out.back()).length() >= kMinEdge) out.push_back(p);
  // The outline is closed, so an end point that repeats the first one is a duplicate too.
  while (out.size() > 1 && (out.front() - out.back()).length() < kMinEdge)
    out.pop_back();
  // Removing a corner gives its neighbours a new line to be measured against, so the scan starts
  // over after each removal. The result may have fewer than 3 points, which the caller must check.
  bool removed = true;
  while (removed && out.size() >= 3) {
    removed = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const Vec2 a = out[(i + out.size() - 1) % out.size()];
      const Vec2 b = out[(i + 1) % out.size()];
      // Twice the triangle area against the base length gives the corner's distance to the line.
      if (std::fabs(cross(a, out[i], b)) < kMinEdge * (b - a).length()) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        break;
      }
    }
  }
  return out;
}

// Needs counter-clockwise order: a clockwise convex outline fails at its first corner.
bool convex(const std::vector<Vec2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i)
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0.0f) return false;
  return true;
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a corner that only
// touches a candidate ear still blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; stops early on a crossing outline.
std::vector<std::vector<Vec2>> triangles(std::vector<Vec2> p) {
  std::vector<std::vector<Vec2>> out;
  // Each clip removes one corner, so a complete run over 5 corners gives 3 triangles.
  while (p.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < p.size() && !clipped; ++i) {
      const std::size_t ia = (i + p.size() - 1) % p.size();
      const std::size_t ib = (i + 1) % p.size();
      const Vec2 a = p[ia], b = p[i], c = p[ib];
      if (cross(a, b, c) <= 0.0f) continue;  // a reflex corner is no ear
      bool empty = true;
      for (std::size_t j = 0; j < p.size() && empty; ++j)
        if (j != ia && j != i && j != ib && insideTriangle(p[j], a, b, c)) empty = false;
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    // No ear was found, so another pass would find none either. The triangles cut so far are kept,
    // and placeShape notices the missing area.
    if (!clipped) return out;
  }
  if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0.0f) out.push_back(p);
  return out;
}

// The area is signed, so a clockwise piece fails as well. Distances are checked between all
// corners, not just neighbours, to catch narrow necks.
bool goodPiece(const std::vector<Vec2>& p) {
  if (p.size() < 3 || signedArea(p) < kMinArea) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = i + 1; j < p.size(); ++j)
      if ((p[i] - p[j]).length() < kMinEdge) return false;
  return true;
}

}  // namespace

std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> outline, std::size_t maxCorners) {
  std::vector<std::vector<Vec2>> pieces;
  if (outline.size() < 3 || outline.size() > kMaxOutlinePoints || maxCorners < 3) return pieces;
  for (Vec2 p : outline)
    if (!usable(p)) return pieces;
  outline = simplified(outline);
  if (outline.size() < 3) return pieces;
  if (signedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
  if (convex(outline)) {
    // A fan of convex runs that share the first corner.
    for (std::size_t start = 1; start + 1 < outline.size(); start += maxCorners - 2) {
      // With 12 corners and a limit of 8 the pieces are 0, 1 to 7 and then 0, 7 to 11. The step of
      // maxCorners - 2 makes both use corner 7, so no gap opens between them; the check for
      // maxCorners < 3 keeps that step above zero.
      std::vector<Vec2> piece{outline[0]};
      for (std::size_t i = start; i < outline.size() && piece.size() < maxCorners; ++i)
        piece.push_back(outline[i]);
      pieces.push_back(std::move(piece));
    }
  } else {
    pieces = triangles(outline);
  }
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [](const std::vector<Vec2>& p) { return !goodPiece(p); }),
               pieces.end());
  return pieces;
}

PlacedShape placeShape(const ColliderShape2D& shape, const Transform& placement, BodyFrame frame) {
  // Goes through world space, so the collider's scale ends up in the points; the body frame has
  // only position and rotation to undo.
  auto toBody = [&](Vec2 local) {
    const Vec2 world = placement.transformPoint(local).xy();
    return rotateVector(world - frame.position, -frame.degrees);
  };
  PlacedShape placed;
  if (shape.type == ColliderShape2D::Type::Circle) {
    const Vec3 scale = placement.lossyScale();
    ConvexPiece c;
    c.circle = true;
    c.center = toBody(shape.center);
    // A circle cannot become an ellipse, so the larger axis scale wins, without its sign: radius
    // 0.5 under scale (2, -3) becomes 1.5.
    c.radius = shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!usable(c.center) || !std::isfinite(c.radius) || c.radius > kMaxCoordinate)
      placed.problem = "the circle lies outside the usable range";
    else if (c.radius < kMinEdge)
      placed.problem = "the circle is too small to simulate";
    else
      placed.pieces.push_back(std::move(c));
    return placed;
  }
  std::vector<Vec2> outline;
  outline.reserve(shape.points.size());
  for (Vec2 p : shape.points)
    outline.push_back(toBody(p));
  // Taken before the outline is moved away, and without sign because the winding is not settled
  // yet. The later comparison allows a loss of 0.1 percent plus kMinArea, for corners that were
  // simplified away.
  const float wanted = std::fabs(signedArea(outline));
  float kept = 0.0f;
  for (auto& points : convexPieces(std::move(outline), b2_maxPolygonVertices)) {
    kept += signedArea(points);
    ConvexPiece piece;
    piece.points = std::move(points);
    placed.pieces.push_back(std::move(piece));
  }
  if (placed.pieces.empty())
    placed.problem = shape.points.size() > kMaxOutlinePoints
                         ? "the outline has more than 1000 points"
                         : "the outline is too small, flat or out of range to simulate";
  else if (!(kept > wanted * 0.999f - kMinArea))
    placed.problem = "the outline crosses itself; only part of it collides";
  return placed;
}
