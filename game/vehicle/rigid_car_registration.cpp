/*
 * Ties string names to members of the three rigid-body car components, one chained call per kind.
 * Tunable values go in as fields, values the component works out as state, and links to other
 * components as references with a phrase telling where the link comes from. The names are plain
 * strings, so the compiler does not notice when a renamed member and its string drift apart. The
 * motor kind also carries a check of its own data.
 */
#include "game/vehicle/rigid_car_registration.hpp"

#include <optional>
#include <string>

#include "game/vehicle/ack_motor_behaviour.hpp"
#include "game/vehicle/ack_steer_behaviour.hpp"
#include "game/vehicle/ackermann_kill_orthogonal_velocity.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/scene/registry.hpp"

// Friend of the kinds here, so that private state can be registered for traces.
struct RigidCarRegistration {
  // These are members of the struct, not free functions, because friendship covers only the
  // struct's own code. A further kind with private state has to name this struct as a friend too.
  static void motor(ComponentRegistry& registry);
  static void steer(ComponentRegistry& registry);
  static void grip(ComponentRegistry& registry);
};

namespace {

// The engine sound divides the speed by the gear span.
std::optional<std::string> checkGearSpan(const Json& c) {
  // An absent key and a value that is not a number both pass here; only a number of 0 or less is
  // turned down.
  auto it = c.find("speedGearChange");
  if (it == c.end() || !it->is_number() || it->get<double>() > 0.0) return std::nullopt;
  // dump() writes the offending value as JSON text, so -2 gives a message ending in "not -2".
  return "\"speedGearChange\" must be greater than 0, not " + it->dump();
}

}  // namespace

// Of the five references, four are described as coming from objects found by name and one from the
// car's own object. Those object names have to match the scene letter for letter, including their
// unusual spellings.
void RigidCarRegistration::motor(ComponentRegistry& registry) {
  using M = ackMotorBehaviour;
  // The gear span check is attached to the kind as a whole and receives the component's complete
  // data, which is why it looks up its key itself.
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
      .reference("_inputThrottlePedal", &M::_inputThrottlePedal,
                 "the object named \"throttlePedal\", before its first frame")
      .reference("_inputBreakPedal", &M::_inputBreakPedal,
                 "the object named \"brakePedal\", before its first frame")
      .reference("_rigidbody", &M::_rigidbody, "its own object, before its first frame")
      .reference("_audioEngine", &M::_audioEngine,
                 "the object named \"audio_throttle\", before its first frame")
      .state("_throttlePitch", &M::_throttlePitch)
      .state("_gear", &M::_gear)
      .reference("_gearBox", &M::_gearBox,
                 "the object named \"baseicGearStick\", before its first frame")
      .state("_startDrag", &M::_startDrag)
      .operation("motorBehaviour", &M::motorBehaviour)
      .validateWith(checkGearSpan);
}

// Two of the references form a chain: _inputSteer comes from the object in _steerWheelInput, which
// is itself found by name. The second has to be filled before the first, whatever their order in
// this list.
void RigidCarRegistration::steer(ComponentRegistry& registry) {
  using S = ackSteerBehaviour;
  registry.kind<S>("ackSteerBehaviour")
      .field("isleftWheel", &S::isleftWheel)
      .field("maxSpeed", &S::maxSpeed)
      .field("steerAngle", &S::steerAngle)
      .field("distanceBetweenWheels", &S::distanceBetweenWheels)
      .field("distanceBetweenAxes", &S::distanceBetweenAxes)
      .state("_ackermannAngleInterior", &S::_ackermannAngleInterior)
      .state("_ackermannAngleExternal", &S::_ackermannAngleExternal)
      .state("_zRotation", &S::_zRotation)
      .reference("_rigidbody", &S::_rigidbody, "its own object, before its first frame")
      .reference("_inputSteer", &S::_inputSteer,
                 "the object in _steerWheelInput, before its first frame")
      .reference("_steerWheelInput", &S::_steerWheelInput,
                 "the object named \"steerwheel\", before its first frame")
      .reference("_carblinker", &S::_carblinker,
                 "the object named \"carblinker\", before its first frame");
}

// This kind has no state entries; its one private member listed is the reference to the body on
// the same object.
void RigidCarRegistration::grip(ComponentRegistry& registry) {
  using K = ackermannKillOrthogonalVelocity;
  registry.kind<K>("ackermannKillOrthogonalVelocity")
      .field("floatinessY", &K::floatinessY)
      .field("floatinessX", &K::floatinessX)
      .field("relativeVelocity", &K::relativeVelocity)
      .reference("_rigidbody", &K::_rigidbody, "its own object, before its first frame");
}

// Each call registers a different kind on the same registry. A new function in the struct has no
// effect until it is called from here.
void register_rigid_car(ComponentRegistry& registry) {
  RigidCarRegistration::motor(registry);
  RigidCarRegistration::steer(registry);
  RigidCarRegistration::grip(registry);
}
