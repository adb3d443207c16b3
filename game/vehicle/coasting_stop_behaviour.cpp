#include "game/vehicle/coasting_stop_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/core/engine.hpp"

void coastingStopBehaviour::start() {
  if (!_fBehaviour) _fBehaviour = getComponent<forcesBehaviour>();
  if (!_eBehaviour) _eBehaviour = getComponent<engineBehaviour>();
  if (forcesBehaviour* forces = _fBehaviour.get()) _drivingDrag = forces->dragConstant;
}

bool coastingStopBehaviour::throttleHeld() const {
  const engineBehaviour* drive = _eBehaviour.get();
  if (const pedalBehaviour* pedal = drive ? drive->throttlePedal.get() : nullptr)
    return pedal->pressed();
  return engine().input().getAxis("Vertical") > 0.01f;
}

void coastingStopBehaviour::update() {
  forcesBehaviour* forces = _fBehaviour.get();
  if (!forces) return;
  _coasting = !throttleHeld();
  if (!_coasting) {
    forces->dragConstant = _drivingDrag;
    return;
  }
  // A drag of m·a/v slows by a at speed v; below restSpeed it stops the car. It never exceeds
  // m/dt, which would take the car past rest in one frame.
  const float dt = engine().clock().deltaTime();
  const float speed = std::max(std::fabs(forces->speed()), restSpeed);
  float drag = forces->vehicleMass * deceleration / speed;
  if (dt > 0.0f) drag = std::min(drag, forces->vehicleMass / dt);
  forces->dragConstant = std::max(drag, _drivingDrag);
}
