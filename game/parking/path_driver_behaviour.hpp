#pragma once
// Drives its object round a loop at a steady speed, facing the way it goes: the traffic of a
// lot. The loop runs through `points` (world metres) with its corners rounded by arcs of
// `cornerRadius`. The object stands `startDistance` metres along the loop from the moment it is
// loaded and moves only while the component is enabled (a level enables it at the start of play
// and disables it on a loss). On a kinematic body the move is driven by the physics step, so the
// player's car meets it as it meets any other moving obstacle.
#include <vector>

#include "game/parking/rounded_loop.hpp"
#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class pathDriverBehaviour : public Component {
 public:
  std::vector<Vec2> points;
  float speed = 3.0f;  // metres a second; negative drives the loop backwards
  float cornerRadius = 2.5f;
  float startDistance = 0.0f;

  void awake() override;
  void update() override;

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  void place();

  float _distance = 0.0f;  // metres along the loop, wrapped into [0, length)
  RoundedLoop loop_;
};
