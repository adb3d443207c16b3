/*
 * Integrates the car's pose from the speed and steering held by two other components of the same
 * object. Each frame the heading is turned first and the position then steps along the new
 * heading. Nothing moves until both components are found.
 */
#include "game/vehicle/movement_behaviour.hpp"

#include <cmath>

#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "platform/core/engine.hpp"

void movementBehaviour::onEnable() {
  if (!_aGeometry) _aGeometry = getComponent<AckermannSteeringGeometry>();
  if (!_fBehaviour) _fBehaviour = getComponent<forcesBehaviour>();
  // Enabling the component again also resets the heading to this angle.
  _alpha = initialRotation * kDeg2Rad;
}

void movementBehaviour::movementModel() {
  const AckermannSteeringGeometry* geometry = _aGeometry.get();
  const forcesBehaviour* forces = _fBehaviour.get();
  if (!geometry || !forces) return;
  _currentTurningRadius = std::fabs(geometry->turningRadius());
  _speed = forces->speed();
  const float u = geometry->userInput();
  _direction = -u;
  // Angular speed is speed over radius: 10 m/s on a 20 m circle gives 0.5 rad/s. A radius near 0
  // is taken as no turn, which also avoids the division by zero.
  _w = _currentTurningRadius > 0.01f ? _speed / _currentTurningRadius : 0.0f;

  const float dt = engine().clock().deltaTime();
  // Steering right (positive input) turns the heading clockwise; reversing swings it back.
  if (u > 0.0f)
    _alpha -= _w * dt;
  else if (u < 0.0f)
    _alpha += _w * dt;

  Transform& t = transform();
  t.setPosition(t.position() +
                Vec3(_speed * std::cos(_alpha), _speed * std::sin(_alpha), 0.0f) * dt);
  t.setLocalRotation(_alpha * kRad2Deg);
}

void movementBehaviour::onCollisionEnter2D(const Contact2D& contact) {
  if (!contact.otherObject) return;
  if (contact.otherObject->compareTag("enemy_car"))
    accidentEvent.Invoke();
  else if (contact.otherObject->compareTag("enemy"))
    youLoseEvent.Invoke();
}
