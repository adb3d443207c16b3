#pragma once
// A boom gate on a cycle: its object (the gate's pivot, the arm a child standing out along its
// x axis) swings up by `openAngle` degrees and back down again, over and over. One cycle is
// `closedSeconds` down, `movingSeconds` rising, `openSeconds` up and `movingSeconds` falling;
// `phase` seconds of it have passed when the level starts. The arm is an obstacle wherever it
// stands, so a car that meets it, up or coming down, hits it: the player times the way through.
// The cycle runs only while the component is enabled (a level starts it with play and stops it
// on a loss); the gate stands at its phase's angle from the moment it is loaded.
#include "platform/core/component.hpp"
#include "platform/core/scene_event.hpp"

class cycleGateBehaviour : public Component {
 public:
  float closedSeconds = 3.0f;
  float openSeconds = 3.0f;
  float movingSeconds = 1.0f;
  float openAngle = 85.0f;  // degrees, counter-clockwise; negative swings the other way
  float phase = 0.0f;
  SceneEvent onGateRising;   // as it starts to rise
  SceneEvent onGateFalling;  // as it starts to come down

  void awake() override;
  void update() override;

  float cycleSeconds() const;
  // How far up it stands at `seconds` into a cycle: 0 down, 1 up.
  float openingAt(float seconds) const;
  float opening() const { return openingAt(_time); }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  void place();

  float _time = 0.0f;  // seconds into the current cycle
  float _closedRotation = 0.0f;
};
