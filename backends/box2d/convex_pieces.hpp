#pragma once
// Collider outlines placed in a body's frame and cut into the convex pieces the simulation takes:
// polygons of 3 to 8 corners, or circles.
#include <string>
#include <vector>

#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"

struct ConvexPiece {
  bool circle = false;
  std::vector<Vec2> points;  // counter-clockwise
  Vec2 center;
  float radius = 0.0f;
};

// A body's pose: world position and rotation in degrees.
struct BodyFrame {
  Vec2 position;
  float degrees = 0.0f;
};

struct PlacedShape {
  std::vector<ConvexPiece> pieces;
  std::string problem;  // why some or all of the shape was dropped; empty when none was
};

// `shape` is in the local space of `placement` (the collider's transform, scale included).
PlacedShape placeShape(const ColliderShape2D& shape, const Transform& placement, BodyFrame frame);

// Splits a simple polygon (either winding) into convex pieces of at most `maxCorners` corners.
// Points that do not form a usable polygon give no pieces.
std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> outline, std::size_t maxCorners);
