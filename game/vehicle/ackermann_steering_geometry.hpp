#pragma once
// The car's steering geometry: turns the driver's steering input into a speed-limited steering
// rotation, a signed turning radius (positive: centre on the car's left) and the Ackermann angles
// of the inner and outer front wheels, turns the front-wheel pictures, flashes the indicators
// while the driver steers and can draw the turning circle. A positive input steers right.
#include <cstdint>
#include <vector>

#include "game/vehicle/last_answer.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class LineRenderer;
class steeringWheel;
struct VehicleRegistration;

enum class ackermannPivot { center = 1, rearAxis = 2 };

class AckermannSteeringGeometry : public Component {
 public:
  float wheelTrack = 1.89f;
  float wheelBase = 2.72f;
  float ackermannRadius = 3.8f;  // at full lock; <= 0 means 2 × wheelBase
  ackermannPivot pivotPositon = ackermannPivot::center;
  Ref<GameObject> leftWheel;
  Ref<GameObject> rightWheel;
  bool drawGizmosFlag = false;
  std::vector<Ref<GameObject>> blinkersOnLeft;
  std::vector<Ref<GameObject>> blinkersOnRight;
  Ref<GameObject> blinkerSoundEffect;  // active while an indicator flashes
  float blinkersPeriod = 0.18f;
  // Steering time (s) against the speed ratio |speed m/s| / top speed km/h.
  std::vector<Vec2> data;

  // Written by the forces component each frame.
  float vehicleSpeed() const { return _vehicleSpeed; }
  void setVehicleSpeed(float metresPerSecond) { _vehicleSpeed = metresPerSecond; }
  float vehicleMaxSpeed() const { return _vehicleMaxSpeed; }
  void setVehicleMaxSpeed(float kmh) { _vehicleMaxSpeed = kmh; }
  float turningRadius() const { return _turningRadius; }
  float currentRotation() const { return _zRotation; }
  float userInput() const { return _load; }
  // Distances from the turning centre to the inner and outer front wheel; (0, 0) driving straight.
  Vec2 internalExternalRadius();

  static double Slope(const std::vector<Vec2>& points);
  static double Intercept(const std::vector<Vec2>& points);

  void showGizmos() { drawGizmosFlag = !drawGizmosFlag; }
  float getSteeringWheelInput() const;
  // The on-screen wheel it follows (empty until enabled, unless the scene wired one).
  steeringWheel* steeringWheelInput() const { return _steeringWheelInput.get(); }
  void setBlinkersOnLeftActive(bool active);
  void setBlinkersOnRightActive(bool active);

  void onEnable() override;
  void update() override;

 private:
  friend struct VehicleRegistration;

  // The turning circle's lever: the whole wheel base from the rear axle, half from the centre.
  float lever() const;
  void DrawCircle(float radius, float lineWidth);
  void doBlinkers();
  void calculateSteeringWheelFriction();
  void ackermannSteeringAngle();
  void steeringWheelBehaviour();
  void calculateCurrentWheelAngles();

  float _turningRadius = 0.0f;
  float _ackermannAngleInternal = 0.0f;
  float _ackermannAngleExternal = 0.0f;
  // The lever, radius and track the full-lock angles above were computed from (bit patterns).
  std::uint32_t _fullLockFrom[3] = {};
  bool _fullLockKnown = false;
  float _ackermannAngleExternalCurrent = 0.0f;
  float _ackermannAngleInternalCurrent = 0.0f;
  // The current angles (inner, outer) for a lever, |turning radius| and track, and the tangent
  // of a steering rotation: both usually the same as last frame.
  LastAnswer<Vec2, 3> _currentAngles;
  LastAnswer<float, 1> _rotationTangent;
  float _zRotation = 0.0f;
  Ref<steeringWheel> _steeringWheelInput;
  float _vehicleMaxSpeed = 0.0f;
  float _vehicleSpeed = 0.0f;
  float _load = 0.0f;
  float _direction = -1.0f;
  float _Kgradient = 0.0f;
  float _timeToReachMaxSteeringAngle = 0.0f;
  Ref<LineRenderer> _line;
  float _lineRadius = 0.0f;
  bool _blinkersFlag = false;
  float _blinkersCrono = 0.0f;
  float _slopeValue = 0.0f;
  float _interceptValue = 0.0f;
};
