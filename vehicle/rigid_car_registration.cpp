/*
 * Tells a component registry about the three behaviours that drive, steer and grip a car.
 * register_rigid_car is the entry point and hands the caller's registry to one static function per
 * behaviour, each of which chains its entries onto a single kind. Members without a leading
 * underscore go in as fields, the underscored ones as state. Only the motor also adds an operation
 * and a check on its data.
 */
#include "vehicle/rigid_car_registration.hpp"

#include <optional>
#include <string>

#include "platform/physics/rigidbody2d.hpp"
#include "platform/scene/registry.hpp"
#include "vehicle/ack_motor_behaviour.hpp"
#include "vehicle/ack_steer_behaviour.hpp"
#include "vehicle/ackermann_kill_orthogonal_velocity.hpp"
#include "vehicle/steering_wheel.hpp"

// Friend of the kinds here, so that private state can be registered for traces.
struct RigidCarRegistration {
  static void motor(ComponentRegistry& registry);
  static void steer(ComponentRegistry& registry);
  static void grip(ComponentRegistry& registry);
};

namespace {

// The engine sound divides the speed by the gear span.
std::optional<std::string> checkGearSpan(const Json& c) {
  // A missing or non-numeric value passes here without complaint; only a number at or below 0 gets
  // a message. The end test must come first, since the later tests dereference the iterator. So 0
  // yields a message ending in "not 0", while 0.5 yields nullopt.
  auto it = c.find("speedGearChange");
  if (it == c.end() || !it->is_number() || it->get<double>() > 0.0) return std::nullopt;
  return "\"speedGearChange\" must be greater than 0, not " + it->dump();
}

}  // namespace

// The pointers to private members have to be formed inside this struct, which has the friend
// access; a free helper function would not compile.
void RigidCarRegistration::motor(ComponentRegistry& registry) {
  using M = ackMotorBehaviour;
  // The key "speedGearChange" is spelled out again in checkGearSpan. Change both together, or the
  // check finds no such key and accepts everything.
  registry.kind<M>("ackMotorBehaviour")
      .field("maxSpeed", &M::maxSpeed)
      .field("maxSpeedBackward", &M::maxSpeedBackward)
      .field("forwardAcceleration", &M::forwardAcceleration)
      .field("backwardAcceleration", &M::backwardAcceleration)
      .field("speed", &M::speed)
      .field("volumeThrottleRange", &M::volumeThrottleRange)
      .field("pitchThrottleRange", &M::pitchThrottleRange)
      .field("maxThrottlePitch", &M::maxThrottlePitch)
      .field("speedGearChange", &M::speedGearChange)
      .field("breakDrag", &M::breakDrag)
      .state("_inputThrottlePedal", &M::_inputThrottlePedal)
      .state("_inputBreakPedal", &M::_inputBreakPedal)
      .state("_rigidbody", &M::_rigidbody)
      .state("_audioEngine", &M::_audioEngine)
      .state("_throttlePitch", &M::_throttlePitch)
      .state("_gear", &M::_gear)
      .state("_gearBox", &M::_gearBox)
      .state("_startDrag", &M::_startDrag)
      .operation("motorBehaviour", &M::motorBehaviour)
      .validateWith(checkGearSpan);
}

void RigidCarRegistration::steer(ComponentRegistry& registry) {
  using S = ackSteerBehaviour;
  // The compiler checks the member pointers but not the strings beside them, so a renamed member
  // leaves its old string in place. Keep odd spellings such as "isleftWheel" in step by hand.
  registry.kind<S>("ackSteerBehaviour")
      .field("isleftWheel", &S::isleftWheel)
      .field("maxSpeed", &S::maxSpeed)
      .field("steerAngle", &S::steerAngle)
      .field("distanceBetweenWheels", &S::distanceBetweenWheels)
      .field("distanceBetweenAxes", &S::distanceBetweenAxes)
      .state("_ackermannAngleInterior", &S::_ackermannAngleInterior)
      .state("_ackermannAngleExternal", &S::_ackermannAngleExternal)
      .state("_zRotation", &S::_zRotation)
      .state("_rigidbody", &S::_rigidbody)
      .state("_inputSteer", &S::_inputSteer)
      .state("_steerWheelInput", &S::_steerWheelInput)
      .state("_carblinker", &S::_carblinker);
}

void RigidCarRegistration::grip(ComponentRegistry& registry) {
  using K = ackermannKillOrthogonalVelocity;
  registry.kind<K>("ackermannKillOrthogonalVelocity")
      .field("floatinessY", &K::floatinessY)
      .field("floatinessX", &K::floatinessX)
      .field("relativeVelocity", &K::relativeVelocity)
      .state("_rigidbody", &K::_rigidbody);
}

// A further behaviour needs its own static function in the struct and a call here.
void register_rigid_car(ComponentRegistry& registry) {
  RigidCarRegistration::motor(registry);
  RigidCarRegistration::steer(registry);
  RigidCarRegistration::grip(registry);
}
