#pragma once
// Moves the car kinematically: turns the heading along the turning circle in the direction of the
// steering input, at the speed of the forces component, and places the car itself each frame.
// Collisions with obstacles are reported by tag through scene events.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"

class AckermannSteeringGeometry;
class forcesBehaviour;
struct VehicleRegistration;

class movementBehaviour : public Component {
 public:
  float initialRotation = 0.0f;  // degrees, taken as the heading when enabled
  SceneEvent accidentEvent;      // hit an object tagged "enemy_car"
  SceneEvent youLoseEvent;       // hit an object tagged "enemy"

  float heading() const { return _alpha; }  // radians, not wrapped
  void movementModel();

  void onEnable() override;
  void update() override { movementModel(); }
  void onCollisionEnter2D(const Contact2D& contact) override;

 private:
  friend struct VehicleRegistration;

  float _alpha = 0.0f;
  float _currentTurningRadius = 0.0f;
  float _speed = 0.0f;
  float _direction = 0.0f;
  float _w = 0.0f;
  Ref<AckermannSteeringGeometry> _aGeometry;
  Ref<forcesBehaviour> _fBehaviour;
};
