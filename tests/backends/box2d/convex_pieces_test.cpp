// Cutting collider outlines into the convex pieces Box2D takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backends/box2d/convex_pieces.hpp"

namespace {

// Cuts sample outlines into pieces of at most eight corners and checks the result by geometry, not
// against a fixed list of pieces. Each piece must be convex and counter-clockwise, and the signed
// areas of the pieces must add up to the area of the outline. That area is positive for
// counter-clockwise corners and negative for clockwise ones: the 2 by 2 square gives 4 or -4.
// Outlines that cannot be used must give an empty result.
float area(const std::vector<Vec2>& p) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice * 0.5f;
}

bool convexCounterClockwise(const std::vector<Vec2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // The cross product is positive for a left turn. Zero is rejected too, so a piece with a
    // repeated corner or three corners in a line fails.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0.0f) return false;
  }
  return true;
}

std::vector<Vec2> regular(int corners, float radius) {
  std::vector<Vec2> p;
  for (int i = 0; i < corners; ++i) {
    // Angles grow from 0 towards a full turn, so the corners come out counter-clockwise.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
    p.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return p;
}

TEST(ConvexPieces, CoverTheOutlineWithConvexPiecesOfAtMostEightCorners) {
  struct Case {
    std::string name;
    std::vector<Vec2> outline;
    // Zero means the area is not given and is computed from the outline, as for the star.
    float area;
  };
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
      {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4.0f},
      {"square with a repeated and a collinear corner",
       {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}},
       4.0f},
      {"20-gon", regular(20, 1.0f), 20.0f * 0.5f * std::sin(6.2831853f / 20.0f)},
      {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0f},
      {"U", {{-4, -1}, {4, -1}, {4, 3}, {3, 3}, {3, 1}, {-3, 1}, {-3, 3}, {-4, 3}}, 20.0f},
      {"star",
       {{0, 3},
        {0.7f, 1},
        {3, 1},
        {1.2f, -0.4f},
        {2, -3},
        {0, -1.2f},
        {-2, -3},
        {-1.2f, -0.4f},
        {-3, 1},
        {-0.7f, 1}},
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = convexPieces(c.outline, 8);
    ASSERT_FALSE(pieces.empty());
    float total = 0.0f;
    for (const auto& piece : pieces) {
      EXPECT_GE(piece.size(), 3u);
      EXPECT_LE(piece.size(), 8u);
      EXPECT_TRUE(convexCounterClockwise(piece));
      total += area(piece);
    }
    // fabs makes the computed area independent of the direction in which the outline is listed.
    const float expected = c.area > 0.0f ? c.area : std::fabs(area(c.outline));
    EXPECT_NEAR(total, expected, expected * 1e-5f);
  }
}

TEST(ConvexPieces, UnusableOutlinesGiveNoPieces) {
  // Comparisons with NaN are false, so a plain range check can let it through; it gets a case of
  // its own.
  const float nan = std::nanf("");
  const std::vector<std::vector<Vec2>> outlines = {
      {},
      {{0, 0}, {1, 0}},
      {{0, 0}, {1, 0}, {2, 0}},            // flat
      {{0, 0}, {0.001f, 0}, {0, 0.001f}},  // smaller than the simulation can hold
      {{0, 0}, {1, 0}, {nan, 1}},          // not a number
      {{0, 0}, {1e9f, 0}, {0, 1}},         // far out of range
      {{1, 1}, {1, 1}, {1, 1}, {1, 1}},    // one point
  };
  for (const auto& outline : outlines)
    EXPECT_TRUE(convexPieces(outline, 8).empty());
}

}  // namespace
