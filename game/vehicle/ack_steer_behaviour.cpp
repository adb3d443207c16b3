/*
 * Integrates the steering input into an angle each physics step and writes it as the object's
 * local rotation. The lock angles are taken first because the turn that follows clamps against
 * them. The on-screen wheel supplies the input, or the "Horizontal" axis when there is none.
 * References already wired are kept; start() looks up just the empty ones.
 */
#include "game/vehicle/ack_steer_behaviour.hpp"

#include <cmath>

#include "game/vehicle/steering_wheel.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody2d.hpp"

void ackSteerBehaviour::start() {
  if (!_steerWheelInput) _steerWheelInput = engine().find("steerwheel");
  if (!_carblinker) _carblinker = engine().find("carblinker");
  if (!_inputSteer && _steerWheelInput)
    _inputSteer = _steerWheelInput->getComponent<steeringWheel>();
  if (!_rigidbody) _rigidbody = getComponent<Rigidbody2D>();
}

void ackSteerBehaviour::fixedUpdate() {
  ackermannSteeringAngle();
  steeringWheelBehaviour();
}

void ackSteerBehaviour::ackermannSteeringAngle() {
  const float radius = 1.5f * distanceBetweenAxes;
  // The inner wheel runs on the smaller circle and so turns further: with a wheelbase of 3 and a
  // track of 2 the radius is 4.5, giving atan(3 / 3.5), about 40.6 degrees, inside and atan(3 /
  // 5.5), about 28.6, outside.
  _ackermannAngleInterior =
      std::atan(distanceBetweenAxes / (radius - 0.5f * distanceBetweenWheels)) * kRad2Deg;
  _ackermannAngleExternal =
      std::atan(distanceBetweenAxes / (radius + 0.5f * distanceBetweenWheels)) * kRad2Deg;
}

void ackSteerBehaviour::setBlinker(bool on) {
  if (_carblinker) _carblinker->setActive(on);
}

void ackSteerBehaviour::steeringWheelBehaviour() {
  const float a =
      _inputSteer ? _inputSteer->GetClampedValue() : engine().input().getAxis("Horizontal");
  const float step = steerAngle * engine().clock().deltaTime();
  _zRotation -= a * step;
  if (a > 0.01f) {
    setBlinker(true);
    // A positive input lowers the angle, a right turn, which puts the left wheel on the outside.
    const float lim = isleftWheel ? _ackermannAngleExternal : _ackermannAngleInterior;
    _zRotation = ClampAngle(_zRotation, -lim, lim, 0.0f);
  } else if (a < -0.01f) {
    setBlinker(true);
    _zRotation -= a * step;
    const float lim = isleftWheel ? _ackermannAngleInterior : _ackermannAngleExternal;
    _zRotation = ClampAngle(_zRotation, -lim, lim, 0.0f);
  } else {
    setBlinker(false);
    // The last partial step snaps to zero, so the wheel does not swing back and forth across the
    // centre.
    if (step > std::fabs(_zRotation))
      _zRotation = 0.0f;
    else if (_zRotation > 0.0f)
      _zRotation -= step;
    else
      _zRotation += step;
  }
  if (mathf::approximately(_zRotation, 0.0f) && _rigidbody) {
    const Rigidbody2D* car = transform().root().gameObject().getComponent<Rigidbody2D>();
    if (car && car != _rigidbody.get()) _rigidbody->setVelocity(car->velocity());
  }
  transform().setLocalRotation(_zRotation);
}

float ackSteerBehaviour::ClampAngle(float angle, float min, float max, float offset) {
  const float lo = min + offset;
  const float hi = max + offset;
  if (hi > 360.0f) {
    if (angle >= 0.0f && angle < 90.0f && angle > max)
      angle = hi;
    else if (angle > 270.0f && angle <= 360.0f && angle < lo)
      angle = lo;
  } else if (lo < 0.0f && angle > 270.0f && angle <= 360.0f) {
    // With bounds of -30 and 30, 350 becomes -10 and stays there; unwrapped it would clamp to 30.
    angle -= 360.0f;
  }
  return mathf::clamp(angle, lo, hi);
}
