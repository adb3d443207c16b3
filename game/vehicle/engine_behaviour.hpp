#pragma once
// The car's engine and drivetrain: turns the throttle into a drive force at the wheels through a
// straight line fitted to the torque curve (evaluated at the curve's top engine speed), the
// selected gear ratio, the differential, the transmission efficiency and the wheel radius. Holding
// the throttle near the top makes it bounce off a red line. A negative gear ratio drives backwards.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class AudioSource;
class Image;
class pedalBehaviour;
struct VehicleRegistration;

class engineBehaviour : public Component {
 public:
  static constexpr float kPi = 3.1415927f;

  float differentialRatio = 3.45f;
  float transmissionEfficiency = 0.0f;
  float wheelRadius = 0.3f;
  std::vector<float> gearRatios;  // drive gears, then the reverse ratio last
  float engineInitialPitchSFX = 0.5f;
  std::vector<Vec2> data;  // torque (N·m) against engine speed (rev/min)
  Ref<pedalBehaviour> throttlePedal;

  float forceDrive() const { return _forceDrive; }
  float maxSpeed() const { return _maxSpeed; }  // km/h, selected gear
  // km/h in the second-to-last gear; 0 when there are fewer than two ratios.
  float maxTopSpeed() const;
  float maxSpeedInMs() const { return kmhToMs(_maxSpeed); }
  float maxTopSpeedInMs() const { return kmhToMs(maxTopSpeed()); }
  float currentGearRatio() const { return _gearRatio; }

  // Selects gearRatios[index]; an index outside the list keeps the current ratio.
  void setGearRatio(int index);
  static float kmhToMs(float s) { return s * 1000.0f / 3600.0f; }
  static float msToKmh(float s) { return s * 3600.0f / 1000.0f; }
  static double Slope(const std::vector<Vec2>& points);
  static double Intercept(const std::vector<Vec2>& points);

  void onEnable() override;
  void fixedUpdate() override;

 private:
  friend struct VehicleRegistration;

  // Top speed through a ratio: wheel circumference × wheel revolutions per hour, in km.
  float topSpeedFor(float gearRatio) const;
  void findThrottlePedal();
  void calculateThrottle();
  void calculateTorquePower();
  void calculateForceDrive();
  void calculateMaxSpeed();
  void calculateThrottlePitchSFX();

  Ref<Image> _throttleIndicator;
  float _engineTorque = 0.0f;  // the curve's top engine speed, rev/min
  float _gearRatio = 0.0f;
  Ref<AudioSource> _engineSFX;
  float _redLineFactor = 0.75f;
  float _redLineAccumulator = 0.0f;
  float _slopeValue = 0.0f;
  float _interceptValue = 0.0f;
  float _throttle = 0.0f;
  float _engineNewtonsMeter = 0.0f;
  float _forceDrive = 0.0f;
  float _maxSpeed = 0.0f;
};
