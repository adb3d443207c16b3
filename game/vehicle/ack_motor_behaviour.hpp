#pragma once
// The rigid-body car's motor, on the car body: pushes the body along its heading with forces while
// the throttle is pressed, caps the velocity, brakes by raising the body's drag and plays an engine
// sound whose pitch climbs through virtual gears.
//
// With a gear stick ("baseicGearStick") the stick picks drive or reverse, the throttle pushes and
// the brake ratchets the drag up while held. Without one the throttle drives forwards and the brake
// pedal drives backwards. The mode is fixed when the body starts.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Rigidbody2D;
struct RigidCarRegistration;

class ackMotorBehaviour : public Component {
 public:
  float maxSpeed = 100.0f;
  float maxSpeedBackward = 50.0f;
  float forwardAcceleration = 1500.0f;
  float backwardAcceleration = 1000.0f;
  float speed = 0.0f;  // the body's speed, written every frame
  Vec2 volumeThrottleRange{0.25f, 0.35f};
  Vec2 pitchThrottleRange{0.5f, 0.6f};
  float maxThrottlePitch = 2.0f;
  float speedGearChange = 5.0f;
  float breakDrag = 10.0f;  // drag added per second while the brake is held

  void start() override;
  void update() override;

  void motorBehaviour();
  // With the gear stick.
  void behaviourOne();
  // Without it: the brake pedal reverses.
  void behaviourTwo();
  void engineSound(float speedValue, float gearSpan);

  // The controls it reads (empty until it starts, unless the scene wired them).
  GameObject* throttlePedalObject() const { return _inputThrottlePedal.get(); }
  GameObject* brakePedalObject() const { return _inputBreakPedal.get(); }
  GameObject* gearStickObject() const { return _gearBox.get(); }

 private:
  friend struct RigidCarRegistration;

  // The throttle's travel (or the "Vertical" axis) and the brake as a negative number.
  float throttleInput() const;
  float brakeInput() const;
  // Adds `acceleration` along the heading for this frame and shortens the velocity to `cap`.
  void push(float acceleration, float cap);
  bool driveSelected();

  Ref<GameObject> _inputThrottlePedal;
  Ref<GameObject> _inputBreakPedal;
  Ref<Rigidbody2D> _rigidbody;
  Ref<GameObject> _audioEngine;
  float _throttlePitch = 0.0f;
  int _gear = 0;
  Ref<GameObject> _gearBox;
  float _startDrag = 0.0f;
  bool _gearWarned = false;
};
