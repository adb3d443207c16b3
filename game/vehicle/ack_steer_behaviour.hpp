#pragma once
// A steered front wheel of the rigid-body car: a child object of the car with a rigid body of its
// own, on a hinge joint. Each physics step it turns towards the Ackermann lock angle for a turning
// radius of 1.5 wheelbases at `steerAngle` degrees per second, and re-centres at the same rate when
// the steering is released. Steering left turns it two steps per physics step.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class Rigidbody2D;
class steeringWheel;
struct RigidCarRegistration;

class ackSteerBehaviour : public Component {
 public:
  bool isleftWheel = false;
  float maxSpeed = 100.0f;             // settable; the wheel does not use it
  float steerAngle = 20.0f;            // degrees per second at full input
  float distanceBetweenWheels = 0.0f;  // track
  float distanceBetweenAxes = 0.0f;    // wheelbase

  void start() override;
  void fixedUpdate() override;

  void ackermannSteeringAngle();
  void steeringWheelBehaviour();
  // Clamps an angle in degrees to [min + offset, max + offset], first taking angles just below
  // 360 as small negative ones and, for bounds past 360, small angles as ones past 360.
  static float ClampAngle(float angle, float min, float max, float offset);

  float wheelAngle() const { return _zRotation; }
  // The on-screen wheel it follows (empty until it starts, unless the scene wired one).
  steeringWheel* wheelInput() const { return _inputSteer.get(); }

 private:
  friend struct RigidCarRegistration;

  void setBlinker(bool on);

  float _ackermannAngleInterior = 0.0f;
  float _ackermannAngleExternal = 0.0f;
  float _zRotation = 0.0f;
  Ref<Rigidbody2D> _rigidbody;
  Ref<steeringWheel> _inputSteer;
  Ref<GameObject> _steerWheelInput;
  Ref<GameObject> _carblinker;
};
