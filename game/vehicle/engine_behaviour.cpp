/*
 * Runs a chain once per physics step: throttle, torque, drive force, top speed, then engine pitch.
 * Torque and pitch read the throttle and the force reads the torque, so reordering them would mix
 * in values from the step before. The line fitted to the curve and its top engine speed are taken
 * on enabling, and the gear ratio stays 0, giving no force, until one is selected.
 */
#include "game/vehicle/engine_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "game/vehicle/least_squares.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"
#include "platform/util/random.hpp"

double engineBehaviour::Slope(const std::vector<Vec2>& points) {
  return leastSquaresSlope(points);
}

double engineBehaviour::Intercept(const std::vector<Vec2>& points) {
  return leastSquaresIntercept(points);
}

float engineBehaviour::topSpeedFor(float gearRatio) const {
  // At 6000 rev/min, a ratio of 1, a differential of 3.45 and a radius of 0.3, the wheel turns
  // about 104,348 times an hour over 1.885 m, about 197 km/h. A negative ratio gives a negative
  // speed.
  return wheelRadius * 2.0f * kPi *
         (_engineTorque * 60.0f / (gearRatio * 1000.0f * differentialRatio));
}

float engineBehaviour::maxTopSpeed() const {
  // The size is unsigned, so subtracting 2 from a shorter list would wrap to a huge index.
  if (gearRatios.size() < 2) return 0.0f;
  return topSpeedFor(gearRatios[gearRatios.size() - 2]);
}

void engineBehaviour::setGearRatio(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < gearRatios.size())
    _gearRatio = gearRatios[static_cast<std::size_t>(index)];
}

void engineBehaviour::onEnable() {
  _slopeValue = static_cast<float>(Slope(data));
  _interceptValue = static_cast<float>(Intercept(data));
  _engineTorque = 0.0f;
  // An empty curve has no maximum to read, so the engine speed stays 0.
  if (!data.empty())
    _engineTorque =
        std::max_element(data.begin(), data.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; })->x;
  if (!_throttleIndicator)
    if (GameObject* o = engine().find("throttleIndicator"))
      _throttleIndicator = o->getComponent<Image>();
}

void engineBehaviour::fixedUpdate() {
  calculateThrottle();
  calculateTorquePower();
  calculateForceDrive();
  calculateMaxSpeed();
  calculateThrottlePitchSFX();
}

void engineBehaviour::findThrottlePedal() {
  GameObject* o = engine().find("throttlePedal");
  if (o && !throttlePedal) throttlePedal = o->getComponent<pedalBehaviour>();
}

void engineBehaviour::calculateThrottle() {
  const pedalBehaviour* pedal = throttlePedal.get();
  if (!pedal) {
    // The search repeats each step until a pedal turns up; meanwhile the axis drives the throttle.
    findThrottlePedal();
    pedal = throttlePedal.get();
  }
  const float raw = pedal ? pedal->load : engine().input().getAxis("Vertical");
  _throttle = mathf::clamp(raw > 0.01f ? raw : 0.0f, 0.0f, 1.0f);
  if (_throttle > 0.95f) {
    // A sawtooth between _redLineFactor and the throttle: the engine bouncing off its limiter.
    _redLineAccumulator += engine().clock().deltaTime() * 1.1764705f;
    // At full throttle and a factor of 0.75 the remainder wraps at 0.25, about every 0.21 s, so
    // the throttle climbs from 0.75 towards 1 and drops back. The 0.95 threshold lies above the
    // factor, which keeps the divisor positive.
    _redLineAccumulator = std::fmod(_redLineAccumulator, _throttle - _redLineFactor);
    _throttle = _throttle * (_redLineAccumulator + _redLineFactor);
  }
  if (Image* gauge = _throttleIndicator.get()) gauge->setFillAmount(_throttle);
}

void engineBehaviour::calculateTorquePower() {
  _engineNewtonsMeter = (_engineTorque * _slopeValue + _interceptValue) * _throttle;
}

void engineBehaviour::calculateForceDrive() {
  // Dividing by the wheel radius turns torque into force: 200 N·m through 2, 3.45 and an
  // efficiency of 0.9 at 0.3 m gives 4140 N.
  _forceDrive =
      _engineNewtonsMeter * _gearRatio * differentialRatio * transmissionEfficiency / wheelRadius;
}

void engineBehaviour::calculateMaxSpeed() {
  // Without a selected ratio the formula would divide by zero.
  _maxSpeed = _gearRatio == 0.0f ? 0.0f : topSpeedFor(_gearRatio);
}

void engineBehaviour::calculateThrottlePitchSFX() {
  AudioSource* sound = _engineSFX.get();
  if (!sound) {
    _engineSFX = getComponent<AudioSource>();
    sound = _engineSFX.get();
  }
  // A fresh random offset each step makes the pitch flutter, between 0.175 and 0.275 at zero
  // throttle with the default scale of 0.5.
  if (sound) sound->pitch = (_throttle + Random::range(0.35f, 0.55f)) * engineInitialPitchSFX;
}
