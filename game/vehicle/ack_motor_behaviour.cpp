/*
 * Drives a car body from pedals or the vertical axis and matches the engine sound to its speed.
 * start() fills in the references not yet set, and each update then takes one of two paths. With a
 * gear stick, the gear picks the direction and the brake raises the drag; without one, the brake
 * input drives backwards. Both paths end by measuring the speed and passing it to engineSound.
 */
#include "game/vehicle/ack_motor_behaviour.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "game/vehicle/basic_gear_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"

namespace {

// The shortest text that reads back as the same float; zero has no sign.
std::string shortestNumber(float v) {
  if (v == 0.0f) return "0";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  // to_chars writes no terminating zero, so the end pointer sets the string's length.
  return std::string(buffer, result.ptr);
}

float pedalInput(const Ref<GameObject>& pedal) {
  const pedalBehaviour* p = pedal ? pedal->getComponent<pedalBehaviour>() : nullptr;
  return p ? p->input() : 0.0f;
}

}  // namespace

void ackMotorBehaviour::start() {
  if (!_rigidbody) _rigidbody = getComponent<Rigidbody2D>();
  // Taken before any braking, as behaviourOne raises the drag and returns to this value.
  if (_rigidbody) _startDrag = _rigidbody->drag;
  if (!_inputThrottlePedal) _inputThrottlePedal = engine().find("throttlePedal");
  if (!_inputBreakPedal) _inputBreakPedal = engine().find("brakePedal");
  if (!_audioEngine) _audioEngine = engine().find("audio_throttle");
  if (!_gearBox) _gearBox = engine().find("baseicGearStick");
}

void ackMotorBehaviour::update() {
  motorBehaviour();
}

void ackMotorBehaviour::motorBehaviour() {
  if (_gearBox)
    behaviourOne();
  else
    behaviourTwo();
}

float ackMotorBehaviour::throttleInput() const {
  return _inputThrottlePedal ? pedalInput(_inputThrottlePedal)
                             : engine().input().getAxis("Vertical");
}

// The pedal's value is negated to match the axis, where down is negative, so both callers can test
// for k < -0.01.
float ackMotorBehaviour::brakeInput() const {
  return _inputBreakPedal ? -pedalInput(_inputBreakPedal) : engine().input().getAxis("Vertical");
}

bool ackMotorBehaviour::driveSelected() {
  if (const auto* gear = _gearBox->getComponent<basicGearBehaviour>()) return gear->buttonFlag;
  // The gear is asked for on every update, so the flag keeps the message to one.
  if (!_gearWarned)
    Log::error(gameObject().path() +
               ": ackMotorBehaviour: \"baseicGearStick\" has no basicGearBehaviour; driving "
               "forwards");
  _gearWarned = true;
  return true;
}

void ackMotorBehaviour::push(float acceleration, float cap) {
  const Vec2 heading = transform().right().xy();
  _rigidbody->addForce(heading * acceleration * engine().clock().deltaTime());
  const Vec2 v = _rigidbody->velocity();
  const float magnitude = v.length();
  // Scaling the whole vector keeps its direction: a speed of 12 with a cap of 8 is multiplied by
  // 2/3.
  if (magnitude > cap) _rigidbody->setVelocity(v * (cap / magnitude));
}

void ackMotorBehaviour::behaviourOne() {
  if (!_rigidbody) return;
  const float d = driveSelected() ? 1.0f : -1.0f;
  const float t = throttleInput();
  const float k = brakeInput();
  if (t > 0.01f) {
    if (d < 0.0f)
      push(-backwardAcceleration, maxSpeedBackward);
    else
      push(forwardAcceleration * d, maxSpeed);
  }
  // The drag grows for as long as the brake is held, in proportion to time, and drops back in one
  // step on release.
  if (k < -0.01f)
    _rigidbody->drag = _rigidbody->drag + breakDrag * engine().clock().deltaTime();
  else
    _rigidbody->drag = _startDrag;
  speed = _rigidbody->velocity().length();
  engineSound(speed, speedGearChange);
}

void ackMotorBehaviour::behaviourTwo() {
  const float t = throttleInput();
  const float k = brakeInput();
  Log::info("brake value" + shortestNumber(k));
  if (!_rigidbody) return;
  if (t > 0.01f)
    push(forwardAcceleration, maxSpeed);
  else if (k < -0.01f)
    push(-backwardAcceleration, maxSpeedBackward);
  // Clears a leftover drift too small to see, so that the body comes fully to rest.
  if (mathf::approximately(_rigidbody->velocity().length(), 0.0f)) _rigidbody->setVelocity({});
  speed = _rigidbody->velocity().length();
  engineSound(speed, speedGearChange);
}

void ackMotorBehaviour::engineSound(float speedValue, float gearSpan) {
  const float base = Random::range(pitchThrottleRange.x, pitchThrottleRange.y);
  // A new base on each call makes the pitch waver slightly even at a steady speed.
  _throttlePitch = base;
  const float span = maxThrottlePitch - base;
  AudioSource* sound = _audioEngine ? _audioEngine->getComponent<AudioSource>() : nullptr;
  // The gear is worked out again near a multiple of the span or at _gear spans and above. When
  // slowing below that, it holds until the speed comes close to a multiple.
  if (std::fmod(speedValue, gearSpan) <= 0.01f ||
      speedValue >= static_cast<float>(_gear) * gearSpan) {
    if (sound) sound->volume = Random::range(volumeThrottleRange.x, volumeThrottleRange.y);
    // A gear span of zero is refused at load; a code-set one keeps the gear rather than
    // converting an infinite quotient.
    const float gear = std::trunc(speedValue / gearSpan);
    // The bound keeps the quotient within int's range, outside which the cast is undefined.
    if (std::isfinite(gear) && std::fabs(gear) < 1.0e9f) _gear = static_cast<int>(gear);
  }
  // With base 1, maxThrottlePitch 2, a gear span of 10 and _gear 2, a speed of 25 gives 1 + 25 * 1
  // / (3 * 10), about 1.83.
  if (sound)
    sound->pitch =
        mathf::clamp(base + speedValue * span / ((static_cast<float>(_gear) + 1.0f) * gearSpan),
                     base, maxThrottlePitch);
}
