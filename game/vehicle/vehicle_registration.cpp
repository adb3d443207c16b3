/*
 * Ties names to members of the vehicle components, so that a registry can reach them by string.
 * Each kind gets one chained call with its member pointers, its getters wrapped as properties, the
 * methods that may be called by name, and the rules for its data. Those rules come in two sorts:
 * ranges for a single number, and validators that see the component's whole data, used where a
 * line fit or a division would fail on bad values. The strings are not tied to the members by the
 * compiler, so a rename has to be made in both places. register_vehicle() runs the groups in turn
 * on one registry.
 */
#include "game/vehicle/vehicle_registration.hpp"

#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/basic_gear_behaviour.hpp"
#include "game/vehicle/coasting_stop_behaviour.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "game/vehicle/least_squares.hpp"
#include "game/vehicle/movement_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "game/vehicle/throttle_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

// Friend of every kind here, so that private state can be registered for traces.
struct VehicleRegistration {
  // The groups are static members because friendship reaches only this struct's own code,
  // including the lambdas inside it. A new kind with private state has to declare the struct a
  // friend and be registered from one of these functions.
  static void controls(ComponentRegistry& registry);
  static void steering(ComponentRegistry& registry);
  static void drivetrain(ComponentRegistry& registry);
  static void forces(ComponentRegistry& registry);
  static void movement(ComponentRegistry& registry);
  static void coasting(ComponentRegistry& registry);
};

// Values held in a member are registered by pointer, while those worked out on request go through
// a lambda that calls the getter, so they are computed from the object's current members.
void VehicleRegistration::controls(ComponentRegistry& registry) {
  using W = steeringWheel;
  // handlersOn_ has no entry: it only remembers which live trigger already carries this wheel's
  // handlers. clampedValue is derived from two entries above it, so an angle of 50 with a maximum
  // of 200 reads as 0.25.
  registry.kind<W>("steeringWheel")
      .field("UI_Element", &W::UI_Element)
      .field("maximumSteeringAngle", &W::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &W::wheelReleasedSpeed)
      .field("timeToReachLimit", &W::timeToReachLimit)
      .state("_wheelAngle", &W::_wheelAngle)
      .state("_wheelPrevAngle", &W::_wheelPrevAngle)
      .state("_wheelBeingHeld", &W::_wheelBeingHeld)
      .state("_rectT", &W::_rectT)
      .state("_parent", &W::_parent)
      .property("clampedValue", [](const W& w) { return w.GetClampedValue(); });

  using P = pedalBehaviour;
  // The two operations only set the pressed flag; load, and with it the input property, moves in
  // later calls of update(). The rest height and the cached cosine are left out, as showTilt()
  // works them out itself.
  registry.kind<P>("pedalBehaviour")
      .field("load", &P::load)
      .field("maxRotation", &P::maxRotation)
      .state("_timeToReachMax", &P::_timeToReachMax)
      .state("_isPressed", &P::_isPressed)
      .field("rTransform", &P::rTransform)
      .state("_pedalRotation", &P::_pedalRotation)
      .property("input", [](const P& p) { return p.input(); })
      .operation("OnClickDown", &P::OnClickDown)
      .operation("OnClickUp", &P::OnClickUp);

  using T = throttleBehaviour;
  // setSpeed stores its argument as given, without the clamp and without looking at `negative`,
  // both of which belong to OnClickDown. A caller has to supply the sign and the range itself.
  registry.kind<T>("throttleBehaviour")
      .field("negative", &T::negative)
      .state("_speed", &T::_speed)
      .property("speed", [](const T& t) { return t.speed(); })
      .operation("setSpeed", &T::setSpeed)
      .operation("OnClickDown", &T::OnClickDown)
      .operation("OnClickUp", &T::OnClickUp);

  using G = basicGearBehaviour;
  // raises() links the operation to the two events by name, so its strings have to match the
  // operation and the event fields registered in the same chain.
  registry.kind<G>("basicGearBehaviour")
      .field("lowPitchRange", &G::lowPitchRange)
      .field("highPitchRange", &G::highPitchRange)
      .field("sfxAdded", &G::sfxAdded)
      .field("onDrive", &G::onDrive)
      .field("onRear", &G::onRear)
      .field("initialValue", &G::initialValue)
      .field("iconOn", &G::iconOn)
      .field("iconOff", &G::iconOff)
      .field("image", &G::image)
      .field("buttonFlag", &G::buttonFlag)
      .property("gearFlag", [](const G& g) { return g.gearFlag(); })
      .operation("action", &G::action)
      .raises("action", {"onDrive", "onRear"});
}

void VehicleRegistration::steering(ComponentRegistry& registry) {
  // Lets data name a pivot by word, such as "rearAxis". An enumerator added to ackermannPivot
  // needs its own pair here to get a name.
  registry.enumeration<ackermannPivot>("ackermannPivot", {{"center", ackermannPivot::center},
                                                          {"rearAxis", ackermannPivot::rearAxis}});
  using A = AckermannSteeringGeometry;
  // The member and its string share the spelling pivotPositon, and data written with any other
  // spelling does not name this field. The validator looks at "data" as a whole, because whether a
  // line can be fitted depends on the points together: two points at x = 2 are refused, while x =
  // 0 and x = 2 pass.
  registry.kind<A>("AckermannSteeringGeometry")
      .field("wheelTrack", &A::wheelTrack)
      .field("wheelBase", &A::wheelBase)
      .field("ackermannRadius", &A::ackermannRadius)
      .state("_turningRadius", &A::_turningRadius)
      .state("_ackermannAngleInternal", &A::_ackermannAngleInternal)
      .state("_ackermannAngleExternal", &A::_ackermannAngleExternal)
      .state("_ackermannAngleExternalCurrent", &A::_ackermannAngleExternalCurrent)
      .state("_ackermannAngleInternalCurrent", &A::_ackermannAngleInternalCurrent)
      .state("_zRotation", &A::_zRotation)
      .field("pivotPositon", &A::pivotPositon)
      .field("leftWheel", &A::leftWheel)
      .field("rightWheel", &A::rightWheel)
      .reference("_steeringWheelInput", &A::_steeringWheelInput,
                 "the object named \"steeringWheel\", when enabled")
      .state("_vehicleMaxSpeed", &A::_vehicleMaxSpeed)
      .state("_vehicleSpeed", &A::_vehicleSpeed)
      .state("_load", &A::_load)
      .state("_direction", &A::_direction)
      .state("_Kgradient", &A::_Kgradient)
      .state("_timeToReachMaxSteeringAngle", &A::_timeToReachMaxSteeringAngle)
      .field("drawGizmosFlag", &A::drawGizmosFlag)
      .reference("_line", &A::_line, "its own object, on first use")
      .state("_lineRadius", &A::_lineRadius)
      .field("blinkersOnLeft", &A::blinkersOnLeft)
      .field("blinkersOnRight", &A::blinkersOnRight)
      .field("blinkerSoundEffect", &A::blinkerSoundEffect)
      .field("blinkersPeriod", &A::blinkersPeriod)
      .state("_blinkersFlag", &A::_blinkersFlag)
      .state("_blinkersCrono", &A::_blinkersCrono)
      .field("data", &A::data)
      .state("_slopeValue", &A::_slopeValue)
      .state("_interceptValue", &A::_interceptValue)
      .property("turningRadius", [](const A& a) { return a.turningRadius(); })
      .property("currentRotation", [](const A& a) { return a.currentRotation(); })
      .property("userInput", [](const A& a) { return a.userInput(); })
      .operation("showGizmos", &A::showGizmos)
      .operation("setBlinkersOnLeftActive", &A::setBlinkersOnLeftActive)
      .operation("setBlinkersOnRightActive", &A::setBlinkersOnRightActive)
      .validateWith([](const Json& c) { return checkFittableCurve(c, "data"); });
}

// This is the one kind in the file that needs both ranges and a validator: single divisors are
// covered by a range, while the curve and the gear list have to be examined entry by entry.
void VehicleRegistration::drivetrain(ComponentRegistry& registry) {
  using E = engineBehaviour;
  // maxSpeed and maxTopSpeed serve different readers: forcesBehaviour limits the car's speed with
  // the first, which it converts from km/h, and passes the second on to the steering geometry.
  // above(0) leaves out 0 itself, as a divisor requires.
  registry.kind<E>("engineBehaviour")
      .field("differentialRatio", &E::differentialRatio)
      .field("transmissionEfficiency", &E::transmissionEfficiency)
      .field("wheelRadius", &E::wheelRadius)
      .field("gearRatios", &E::gearRatios)
      .field("engineInitialPitchSFX", &E::engineInitialPitchSFX)
      .reference("_throttleIndicator", &E::_throttleIndicator,
                 "the object named \"throttleIndicator\", when enabled")
      .state("_engineTorque", &E::_engineTorque)
      .state("_gearRatio", &E::_gearRatio)
      .reference("_engineSFX", &E::_engineSFX, "its own object, on first use")
      .state("_redLineFactor", &E::_redLineFactor)
      .state("_redLineAccumulator", &E::_redLineAccumulator)
      .field("data", &E::data)
      .state("_slopeValue", &E::_slopeValue)
      .state("_interceptValue", &E::_interceptValue)
      .state("_throttle", &E::_throttle)
      .field("throttlePedal", &E::throttlePedal)
      .state("_engineNewtonsMeter", &E::_engineNewtonsMeter)
      .state("_forceDrive", &E::_forceDrive)
      .state("_maxSpeed", &E::_maxSpeed)
      .property("forceDrive", [](const E& e) { return e.forceDrive(); })
      .property("maxSpeed", [](const E& e) { return e.maxSpeed(); })
      .property("maxTopSpeed", [](const E& e) { return e.maxTopSpeed(); })
      .property("maxSpeedInMs", [](const E& e) { return e.maxSpeedInMs(); })
      .property("maxTopSpeedInMs", [](const E& e) { return e.maxTopSpeedInMs(); })
      .property("currentGearRatio", [](const E& e) { return e.currentGearRatio(); })
      .operation("setGearRatio", &E::setGearRatio)
      // The drive force and the top speed divide by these.
      .range("wheelRadius", ValueRange::above(0))
      .range("differentialRatio", ValueRange::above(0))
      .validateWith([](const Json& c) {
        // The checks run in turn and the first message ends the validation, so data with several
        // faults reports them one at a time.
        if (auto e = checkFittableCurve(c, "data")) return e;
        // A list of 3.5 and 0 is long enough but stops here, reported as entry 1 because positions
        // count from 0.
        if (auto e = checkNoZero(c, "gearRatios")) return e;
        // An absent list passes the zero check and is caught here with "got 0"; a single ratio
        // fails with "got 1".
        return checkListLength(c, "gearRatios", 2);
      });
}

// Most of the state here is rewritten by each update(), in the order input, brake force, total,
// acceleration and speed. The speed is the value that carries over, since every frame adds to the
// one before.
void VehicleRegistration::forces(ComponentRegistry& registry) {
  using F = forcesBehaviour;
  // _g is the acceleration as a multiple of gravity, so 4.9 m/s² is stored as 0.5. weightTransfer
  // returns a pair and is therefore converted to JSON explicitly, unlike the single numbers around
  // it. maxVelocityOnACurve needs a radius and so is not offered as a property. setForcesToZero
  // clears the speed, total and acceleration but leaves the input and brake force, which the next
  // update() sets anew. The cached sine is left out because it can be recomputed from the
  // rotation.
  registry.kind<F>("forcesBehaviour")
      .field("vehicleMass", &F::vehicleMass)
      .field("vehicleLength", &F::vehicleLength)
      .field("vehicleGravityCenter", &F::vehicleGravityCenter)
      .field("brakingForce", &F::brakingForce)
      .state("_g", &F::_g)
      .field("weightTransferCarAngle", &F::weightTransferCarAngle)
      .field("frictionCoef", &F::frictionCoef)
      .field("dragConstant", &F::dragConstant)
      .state("_speed", &F::_speed)
      .state("_totalForce", &F::_totalForce)
      .state("_acceleration", &F::_acceleration)
      .state("_input", &F::_input)
      .state("_brakeForce", &F::_brakeForce)
      .reference("_brakeIndicator", &F::_brakeIndicator,
                 "the object named \"brakeIndicator\", when enabled")
      .reference("_brakePedal", &F::_brakePedal, "the object named \"brakePedal\", when enabled")
      .reference("_aGeometry", &F::_aGeometry, "its own object, when enabled")
      .reference("_eBehaviour", &F::_eBehaviour, "its own object, when enabled")
      .field("brakes", &F::brakes)
      .property("speed", [](const F& f) { return f.speed(); })
      .property("dragForce", [](const F& f) { return f.dragForce(); })
      .property("rollingResistanceForce", [](const F& f) { return f.rollingResistanceForce(); })
      .property("rollingResistanceConstant",
                [](const F& f) { return f.rollingResistanceConstant(); })
      .property("lateralForce", [](const F& f) { return f.lateralForce(); })
      .property("maxFrictionForce", [](const F& f) { return f.maxFrictionForce(); })
      .property("weightTransfer",
                [](const F& f) { return FieldCodec<Vec2>::toJson(f.weightTransfer()); })
      .operation("setForcesToZero", &F::setForcesToZero)
      // The acceleration and the weight transfer divide by these.
      .range("vehicleMass", ValueRange::above(0))
      .range("vehicleLength", ValueRange::above(0));
}

// Both references come from the car's own object, so this kind relies on the steering geometry and
// the forces component sitting beside it.
void VehicleRegistration::movement(ComponentRegistry& registry) {
  using M = movementBehaviour;
  // initialRotation is in degrees and _alpha in radians: 90 becomes about 1.571 when the component
  // is enabled, and a later change to the field waits for the next enabling. Calling movementModel
  // by name moves the car one more frame's step on top of the one update() makes.
  registry.kind<M>("movementBehaviour")
      .field("initialRotation", &M::initialRotation)
      .state("_alpha", &M::_alpha)
      .state("_currentTurningRadius", &M::_currentTurningRadius)
      .state("_speed", &M::_speed)
      .state("_direction", &M::_direction)
      .state("_w", &M::_w)
      .field("accidentEvent", &M::accidentEvent)
      .field("youLoseEvent", &M::youLoseEvent)
      .reference("_aGeometry", &M::_aGeometry, "its own object, when enabled")
      .reference("_fBehaviour", &M::_fBehaviour, "its own object, when enabled")
      .operation("movementModel", &M::movementModel);
}

// The references are described as filled before the first frame, not on enabling as in the forces
// and movement kinds, so they may still be empty just after this component is enabled.
void VehicleRegistration::coasting(ComponentRegistry& registry) {
  using C = coastingStopBehaviour;
  // The two limits differ at zero: a deceleration of 0 is accepted, while restSpeed has to be
  // greater than 0.
  registry.kind<C>("coastingStopBehaviour")
      .field("deceleration", &C::deceleration)
      .field("restSpeed", &C::restSpeed)
      .reference("_fBehaviour", &C::_fBehaviour, "its own object, before its first frame")
      .reference("_eBehaviour", &C::_eBehaviour, "its own object, before its first frame")
      .state("_drivingDrag", &C::_drivingDrag)
      .state("_coasting", &C::_coasting)
      .range("deceleration", ValueRange::atLeast(0))
      .range("restSpeed", ValueRange::above(0));
}

// The single entry point for these kinds. Each group registers different kinds, and a group added
// to the struct stays without effect until it is called here.
void register_vehicle(ComponentRegistry& registry) {
  VehicleRegistration::controls(registry);
  VehicleRegistration::steering(registry);
  VehicleRegistration::drivetrain(registry);
  VehicleRegistration::forces(registry);
  VehicleRegistration::movement(registry);
  VehicleRegistration::coasting(registry);
}
