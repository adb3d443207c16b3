#pragma once
// The car's speed along its heading: each frame it adds the engine's drive force, the brake, drag,
// rolling and cornering resistance, integrates the signed speed (m/s, positive forwards), holds it
// within the engine's top speed in the selected gear and hands it to the steering geometry. It
// also lights the brake lights and fills the brake gauge.
#include <vector>

#include "game/vehicle/last_answer.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class AckermannSteeringGeometry;
class engineBehaviour;
class Image;
class pedalBehaviour;
struct VehicleRegistration;

class forcesBehaviour : public Component {
 public:
  static constexpr float kGravity = 9.8f;

  float vehicleMass = 1300.0f;
  float vehicleLength = 2.72f;
  float vehicleGravityCenter = 0.5f;
  float brakingForce = 2000.0f;
  float weightTransferCarAngle = 1.5f;  // settable; unused
  float frictionCoef = 0.3f;
  float dragConstant = 0.45f;
  std::vector<Ref<GameObject>> brakes;  // brake-light objects

  float speed() const { return _speed; }
  float dragForce() const { return -(dragConstant * _speed); }
  float rollingResistanceForce() const;
  float rollingResistanceConstant() const;
  // Opposes the direction of travel (standing counts as forwards) and grows with the steering.
  float lateralForce() const;
  float maxFrictionForce() const { return frictionCoef * (vehicleMass * 0.5f * kGravity); }
  Vec2 weightTransfer() const;
  float maxVelocityOnACurve(float radius) const;

  void setForcesToZero();
  float getBrakePedalInput() const;
  // The brake pedal it reads (empty until enabled, unless the scene wired one).
  pedalBehaviour* brakePedal() const { return _brakePedal.get(); }
  void addForce(float force = 0.0f);
  void calculateAcceleration();
  void calculateSpeed();
  void updateSpeed();
  void doBrakes();

  void onEnable() override;
  void update() override;

 private:
  friend struct VehicleRegistration;

  float engineForce() const;

  float _g = 0.0f;
  float _speed = 0.0f;
  float _totalForce = 0.0f;
  float _acceleration = 0.0f;
  float _input = 0.0f;
  float _brakeForce = 0.0f;
  Ref<Image> _brakeIndicator;
  Ref<pedalBehaviour> _brakePedal;
  Ref<AckermannSteeringGeometry> _aGeometry;
  Ref<engineBehaviour> _eBehaviour;
  mutable LastAnswer<float, 1> _steeringSine;  // sin of the steering rotation, in radians
};
