#pragma once
// The path guide: the car's predicted path for the current wheel angle, drawn ahead of the car
// (behind it in reverse) along the steering geometry's turning circle and faded towards its end.
// It stops at the first wall it meets (a solid collider without a body: walls, pillars, parked
// cars). It sits on a child of the car with a LineRenderer in local space and rewrites the line
// only when the turning radius, the direction of travel or, near a wall, the car's pose changed.
// The player's "path guide" option shows or hides it; a change made while the game is paused shows
// once it runs again.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class AckermannSteeringGeometry;
class engineBehaviour;
class forcesBehaviour;
class LineRenderer;

class pathGuideBehaviour : public Component {
 public:
  float length = 0.0f;  // metres along the path; 0 or less: twice the car's length
  int segments = 24;

  // The path in the car's frame (heading +x, left +y) from the car's origin: `segments` + 1
  // points along the circle of the signed turning radius (positive: centre on the left; 0:
  // straight ahead), `distance` metres long (negative: backwards), leaving the origin
  // `headingOffset` radians counter-clockwise of the heading.
  static std::vector<Vec3> arc(float turningRadius, float distance, int segments,
                               float headingOffset = 0.0f);

  // The guide's length in metres before a wall cuts it.
  float pathLength() const;
  // Cuts a polyline (world points) at its first crossing of an outline; true when it was cut.
  static bool cutAtFirstCrossing(std::vector<Vec3>& world,
                                 const std::vector<std::vector<Vec2>>& outlines);
  bool shown() const { return shown_; }

  void onEnable() override;
  void update() override;

 private:
  void readOption();
  // The outlines of the solid colliders without a body, read once the world has stepped.
  struct Wall {
    std::vector<Vec2> outline;
    Vec2 min, max;  // its bounding box
  };
  const std::vector<Wall>& walls();
  // +1 forwards, -1 backwards: the way the car moves, or the selected gear while it stands.
  float travelDirection() const;

  Ref<AckermannSteeringGeometry> geometry_;
  Ref<forcesBehaviour> forces_;
  Ref<engineBehaviour> engine_;
  Ref<LineRenderer> line_;
  float carLength_ = 4.0f;
  unsigned seenVersion_ = 0;
  bool shown_ = false;
  bool drawn_ = false;
  float drawnRadius_ = 0.0f;
  float drawnDirection_ = 0.0f;
  float drawnOffset_ = 0.0f;
  Vec3 drawnPosition_;
  Vec3 drawnRotation_;
  // How far the car may move from where the line was drawn before a wall could reach it.
  float freeMove_ = 0.0f;
  bool wallsRead_ = false;
  std::vector<Wall> walls_;
};
