#pragma once
// On the player's car, beside its forcesBehaviour and engineBehaviour: a car at parking speed
// stops once the driver lifts off the throttle. While the throttle pedal is up (with no pedal:
// while the engine gets no throttle) it raises the forces' drag so that the car slows by about
// `deceleration` m/s² and, below `restSpeed`, comes to rest within a frame; while the throttle is
// held the drag is the forces' own again. The forces' model is untouched: only its drag field
// changes. Place it before forcesBehaviour, so the drag it sets is the one of the same frame.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class engineBehaviour;
class forcesBehaviour;

class coastingStopBehaviour : public Component {
 public:
  float deceleration = 3.5f;  // m/s², while coasting above restSpeed
  float restSpeed = 0.1f;     // m/s

  void start() override;
  void update() override;
  bool coasting() const { return _coasting; }

 private:
  friend struct VehicleRegistration;  // registers the private state for traces
  bool throttleHeld() const;

  Ref<forcesBehaviour> _fBehaviour;
  Ref<engineBehaviour> _eBehaviour;
  float _drivingDrag = 0.0f;
  bool _coasting = false;
};
