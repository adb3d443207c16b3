/*
 * Steps the car's speed once per frame from update(): the brake input becomes a force, addForce()
 * sums it with drive and resistances, and the acceleration and then the speed follow from that
 * sum. The order matters, since each step reads the member the one before it wrote. The
 * resistances use the speed left by the previous frame. Parts that were not found count as zero
 * force or are skipped.
 */
#include "game/vehicle/forces_behaviour.hpp"

#include <cmath>

#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"

float forcesBehaviour::engineForce() const {
  return _eBehaviour ? _eBehaviour->forceDrive() : 0.0f;
}

// Scales with the drive force as well as the speed, so it is 0 while the engine gives none: 1000
// of drive at 10 m/s with dragConstant 0.45 gives -450.
float forcesBehaviour::rollingResistanceForce() const {
  return engineForce() * -0.1f * dragConstant * _speed;
}

float forcesBehaviour::rollingResistanceConstant() const {
  return engineForce() * 0.1f * dragConstant;
}

float forcesBehaviour::lateralForce() const {
  const float rotation = _aGeometry ? _aGeometry->currentRotation() : 0.0f;
  const float rho = rotation * kDeg2Rad;
  // The sine is recomputed only when the bits of rho change; the cache is mutable so that this
  // const getter can fill it.
  const float sine = _steeringSine({rho}, [&] { return std::sin(rho); });
  // The absolute value makes left and right steering cost the same: at 30 degrees and 1300 kg,
  // driving forwards, this is -(0.5 * 6370 * 0.25), about -796.
  return -(std::fabs(sine * (vehicleMass * kGravity * 0.5f) * 0.25f) * mathf::sign(_speed));
}

// The two loads always sum to 2w; acceleration moves load from x to y and braking moves it back.
// With the default sizes, w is 3185 and 2 m/s² shifts about 478, giving roughly {2707, 3663}.
Vec2 forcesBehaviour::weightTransfer() const {
  const float w = vehicleMass * kGravity * 0.5f * 0.5f;
  const float t = vehicleMass * (vehicleGravityCenter / vehicleLength) * _acceleration;
  return {w - t, w + t};
}

// The speed at which friction just supplies the centripetal force: 0.3 * 50 * 9.8 is 147, so about
// 12.1 m/s on a 50 m radius.
float forcesBehaviour::maxVelocityOnACurve(float radius) const {
  return std::sqrt(frictionCoef * radius * kGravity);
}

void forcesBehaviour::setForcesToZero() {
  _speed = 0.0f;
  _totalForce = 0.0f;
  _acceleration = 0.0f;
}

// Braking is negative from both sources: the pedal's 0 to 1 load is negated to match the downward
// half of the axis, which is read only without a pedal.
float forcesBehaviour::getBrakePedalInput() const {
  if (const pedalBehaviour* pedal = _brakePedal.get()) return -pedal->load;
  return engine().input().getAxis("Vertical");
}

// Replaces the total rather than adding to it, so one call has to carry the drive and brake forces
// together.
void forcesBehaviour::addForce(float force) {
  _totalForce = lateralForce() + ((force + dragForce()) + rollingResistanceForce());
}

void forcesBehaviour::calculateAcceleration() {
  _acceleration = _totalForce / vehicleMass;
  _g = _acceleration / kGravity;
}

void forcesBehaviour::calculateSpeed() {
  _speed += _acceleration * engine().clock().deltaTime();
}

void forcesBehaviour::updateSpeed() {
  AckermannSteeringGeometry* geometry = _aGeometry.get();
  if (!geometry) return;
  geometry->setVehicleSpeed(_speed);
  const engineBehaviour* drive = _eBehaviour.get();
  geometry->setVehicleMaxSpeed(drive ? drive->maxTopSpeed() : 0.0f);
}

// The lights need more pedal than the brake itself: an input of -0.05 already slows the car in
// update() but leaves them off.
void forcesBehaviour::doBrakes() {
  if (brakes.empty()) return;
  for (const auto& light : brakes)
    if (GameObject* o = light.get()) o->setActive(_input < -0.1f);
}

void forcesBehaviour::onEnable() {
  if (!_aGeometry) _aGeometry = getComponent<AckermannSteeringGeometry>();
  if (!_eBehaviour) _eBehaviour = getComponent<engineBehaviour>();
  if (!_brakePedal)
    if (GameObject* o = engine().find("brakePedal"))
      _brakePedal = o->getComponent<pedalBehaviour>();
  if (!_brakeIndicator)
    if (GameObject* o = engine().find("brakeIndicator")) _brakeIndicator = o->getComponent<Image>();
}

void forcesBehaviour::update() {
  _input = getBrakePedalInput();
  _brakeForce = 0.0f;
  Image* gauge = _brakeIndicator.get();
  if (gauge) gauge->setFillAmount(0.0f);
  if (_input < -0.01f) {
    if (gauge) gauge->setFillAmount(std::fabs(_input));
    // Opposes the motion and vanishes at a crawl, so braking never drives the car backwards.
    const float s = std::fabs(_speed) > 0.01f ? mathf::sign(_speed) : 0.0f;
    // The input is negative here, so full braking gives -2000 forwards and +2000 in reverse.
    _brakeForce = brakingForce * _input * s;
  }
  const engineBehaviour* drive = _eBehaviour.get();  // nothing below frees it
  const float driveForce = drive ? drive->forceDrive() : 0.0f;
  addForce(driveForce + _brakeForce);
  calculateAcceleration();
  calculateSpeed();
  // A standing car with no drive stays exactly at rest.
  if (mathf::approximately(_speed, 0.0f) && mathf::approximately(driveForce, 0.0f))
    setForcesToZero();
  // Converts km/h to m/s, 90 becoming 25. Without an engine the limit is 0, which holds the car
  // still.
  const float limit = std::fabs((drive ? drive->maxSpeed() : 0.0f) * 1000.0f / 3600.0f);
  _speed = mathf::clamp(_speed, -limit, limit);
  updateSpeed();
  doBrakes();
}
