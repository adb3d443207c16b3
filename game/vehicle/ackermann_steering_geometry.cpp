/*
 * Carries the steering input through _load, a speed-limited rotation and a signed turning radius
 * to the two front wheel angles, once a frame. The order in update() matters: the load and the
 * full-lock angles must be known before the rotation is taken from them. The circle and the
 * indicators come first, so they show the load and radius of the frame before. A radius of 0
 * stands for driving straight, and the code that divides by it or by the angles checks for that.
 */
#include "game/vehicle/ackermann_steering_geometry.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/vehicle/least_squares.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "game/vehicle/vehicle_math.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/line_renderer.hpp"

namespace {

// One point per degree from 0 to 360 inclusive; the last falls on the first and closes the circle.
constexpr int kCirclePoints = 361;

void setAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& ref : objects)
    if (GameObject* o = ref.get()) o->setActive(active);
}

// atan(lever / r) in degrees: a front wheel's angle on a circle of radius r.
float wheelAngle(float lever, float r) {
  return std::atan(lever / r) * kRad2Deg;
}

}  // namespace

double AckermannSteeringGeometry::Slope(const std::vector<Vec2>& points) {
  return leastSquaresSlope(points);
}

double AckermannSteeringGeometry::Intercept(const std::vector<Vec2>& points) {
  return leastSquaresIntercept(points);
}

float AckermannSteeringGeometry::lever() const {
  return pivotPositon == ackermannPivot::rearAxis ? wheelBase : wheelBase * 0.5f;
}

void AckermannSteeringGeometry::onEnable() {
  // The line is fitted here alone, so a change to the data counts from the next enable.
  _slopeValue = static_cast<float>(Slope(data));
  _interceptValue = static_cast<float>(Intercept(data));
  if (!_steeringWheelInput)
    if (GameObject* o = engine().find("steeringWheel"))
      _steeringWheelInput = o->getComponent<steeringWheel>();
}

void AckermannSteeringGeometry::update() {
  DrawCircle(_turningRadius, 2.0f);
  doBlinkers();
  calculateSteeringWheelFriction();
  ackermannSteeringAngle();
  steeringWheelBehaviour();
}

float AckermannSteeringGeometry::getSteeringWheelInput() const {
  if (const steeringWheel* wheel = _steeringWheelInput.get()) return wheel->GetClampedValue();
  return engine().input().getAxis("Horizontal");
}

void AckermannSteeringGeometry::calculateSteeringWheelFriction() {
  steeringWheel* wheel = _steeringWheelInput.get();
  const float raw = getSteeringWheelInput();
  float m = _vehicleMaxSpeed;
  // A top speed of zero would divide by zero below; at standstill the small substitute gives a
  // ratio of 0 and the time is the intercept.
  if (m == 0.0f || std::isnan(m)) m = 0.01f;
  _timeToReachMaxSteeringAngle = std::fabs(_vehicleSpeed) / m * _slopeValue + _interceptValue;
  // An on-screen wheel is handed the steering time and its value is taken as it stands; the bare
  // axis is eased towards its target here instead.
  if (wheel) {
    wheel->timeToReachLimit = _timeToReachMaxSteeringAngle;
    _load = wheel->GetClampedValue();
  } else {
    _load = mathf::lerp(_load, raw,
                        rampFraction(engine().clock().deltaTime(), _timeToReachMaxSteeringAngle));
    _direction = mathf::sign(raw);
  }
}

void AckermannSteeringGeometry::ackermannSteeringAngle() {
  const float r = ackermannRadius > 0.0f ? ackermannRadius : wheelBase + wheelBase;
  // The geometry rarely changes: the arc tangents are taken again only when it did.
  const std::uint32_t from[3] = {std::bit_cast<std::uint32_t>(lever()),
                                 std::bit_cast<std::uint32_t>(r),
                                 std::bit_cast<std::uint32_t>(wheelTrack)};
  if (_fullLockKnown && std::equal(from, from + 3, _fullLockFrom)) return;
  std::copy(from, from + 3, _fullLockFrom);
  _fullLockKnown = true;
  // With the default sizes the lever is 1.36 and the radius 3.8, so the inner angle is atan(1.36 /
  // 2.855), about 25.5 degrees, and the outer atan(1.36 / 4.745), about 16.
  _ackermannAngleInternal = wheelAngle(lever(), r - wheelTrack * 0.5f);
  _ackermannAngleExternal = wheelAngle(lever(), r + wheelTrack * 0.5f);
}

void AckermannSteeringGeometry::steeringWheelBehaviour() {
  const float b = lever();
  const float v = _vehicleSpeed;
  // Above a crawl, the angle at which the lateral acceleration reaches 1 g.
  _Kgradient = v > 0.01f ? b * kRad2Deg * 9.8f / (v * v) : _ackermannAngleInternal;
  // With a lever of 1.36 the limit is about 1.9 degrees at 20 m/s; at 5 m/s it would be 30.5 and
  // is cut to the full lock of 25.5. Standing still or reversing gets the full lock.
  const float c = mathf::clamp(_Kgradient, -_ackermannAngleInternal, _ackermannAngleInternal);
  _zRotation = c * (-_load);
  // Near zero load the tangent approaches zero and the radius would run off to infinity. At full
  // left lock with the default sizes, 1.36 / tan(25.5) is 2.855, and half the track, 0.945, brings
  // back the radius of 3.8.
  if (std::fabs(_load) > 0.01f)
    _turningRadius =
        b / _rotationTangent({_zRotation}, [&] { return std::tan(_zRotation * kDeg2Rad); }) +
        wheelTrack * 0.5f * mathf::sign(-_load);
  else
    _turningRadius = 0.0f;
  calculateCurrentWheelAngles();

  if (GameObject* wheel = leftWheel.get()) {
    // A positive rotation is a left turn, where the left wheel is the inner one; the right wheel
    // below takes the opposite choice.
    const float a =
        _zRotation > 0.01f ? _ackermannAngleInternalCurrent : _ackermannAngleExternalCurrent;
    wheel->transform().setLocalRotation(mathf::sign(_zRotation) * a);
  }
  if (GameObject* wheel = rightWheel.get()) {
    const float a =
        _zRotation < 0.01f ? _ackermannAngleInternalCurrent : _ackermannAngleExternalCurrent;
    wheel->transform().setLocalRotation(mathf::sign(_zRotation) * a);
  }
}

void AckermannSteeringGeometry::calculateCurrentWheelAngles() {
  // With no circle to follow, the last pair of angles is kept.
  if (_turningRadius == 0.0f || std::isnan(_turningRadius)) return;
  const float r = std::fabs(_turningRadius);
  const float b = lever();
  const Vec2 angles = _currentAngles({b, r, wheelTrack}, [&] {
    return Vec2{wheelAngle(b, r - wheelTrack * 0.5f), wheelAngle(b, r + wheelTrack * 0.5f)};
  });
  _ackermannAngleInternalCurrent = angles.x;
  _ackermannAngleExternalCurrent = angles.y;
}

Vec2 AckermannSteeringGeometry::internalExternalRadius() {
  if (_turningRadius == 0.0f || std::isnan(_turningRadius)) return {};
  calculateCurrentWheelAngles();
  const float b = lever();
  // The sine gives the slanted distance to the wheel itself, not the one along the axle line: 1.36
  // / sin(25.5) is about 3.16 where the axle distance is 2.855.
  return {b / std::sin(_ackermannAngleInternalCurrent * kDeg2Rad),
          b / std::sin(_ackermannAngleExternalCurrent * kDeg2Rad)};
}

void AckermannSteeringGeometry::setBlinkersOnLeftActive(bool active) {
  setAllActive(blinkersOnLeft, active);
}

void AckermannSteeringGeometry::setBlinkersOnRightActive(bool active) {
  setAllActive(blinkersOnRight, active);
}

void AckermannSteeringGeometry::doBlinkers() {
  if (std::fabs(_load) > 0.1f) {
    if (GameObject* tick = blinkerSoundEffect.get()) tick->setActive(true);
    // The timer starts at zero, so the first flash comes one full period after the steering
    // begins. A change of side also waits for the period's end, where the other side is put out
    // first.
    if (_blinkersCrono >= blinkersPeriod) {
      _blinkersFlag = !_blinkersFlag;
      if (_load < -0.1f) {
        setBlinkersOnRightActive(false);
        setBlinkersOnLeftActive(_blinkersFlag);
      } else if (_load > 0.1f) {
        setBlinkersOnLeftActive(false);
        setBlinkersOnRightActive(_blinkersFlag);
      }
      _blinkersCrono = 0.0f;
    }
    _blinkersCrono += engine().clock().deltaTime();
  } else {
    // Clearing the timer and the flag makes the next signal start from dark with a whole period
    // ahead.
    _blinkersCrono = 0.0f;
    _blinkersFlag = false;
    setBlinkersOnLeftActive(false);
    setBlinkersOnRightActive(false);
    if (GameObject* tick = blinkerSoundEffect.get()) tick->setActive(false);
  }
}

void AckermannSteeringGeometry::DrawCircle(float radius, float lineWidth) {
  if (radius == _lineRadius) return;
  _lineRadius = radius;
  if (!_line) _line = getComponent<LineRenderer>();
  if (!_line) return;
  _line->setEnabled(drawGizmosFlag);
  if (!drawGizmosFlag) return;
  _line->useWorldSpace = false;
  _line->width = lineWidth;
  _line->setPositionCount(kCirclePoints);
  for (int i = 0; i < kCirclePoints; ++i) {
    const float a = static_cast<float>(i) * kDeg2Rad;
    // The centre is shifted by the radius so that the circle passes through the object's origin; a
    // negative radius puts it on the other side.
    _line->setPosition(i, {std::cos(a) * radius, std::sin(a) * radius + radius, 0.0f});
  }
}
