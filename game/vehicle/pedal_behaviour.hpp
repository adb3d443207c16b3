#pragma once
// An on-screen pedal: sinks while a pointer holds it and rises when released, over the same time
// each way. The car's components read its travel, `load`.
#include "game/vehicle/last_answer.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

struct VehicleRegistration;
class RectTransform;

class pedalBehaviour : public Component {
 public:
  float load = 0.0f;  // 0 released .. 1 fully pressed
  float maxRotation = 25.0f;
  Ref<RectTransform> rTransform;

  float input() const { return load; }
  bool pressed() const { return _isPressed; }
  void OnClickDown() { _isPressed = true; }
  void OnClickUp() { _isPressed = false; }

  void update() override;

 private:
  friend struct VehicleRegistration;

  // The picture tilts about its horizontal axis. The plane has no such axis, so the tilt is drawn
  // as it looks from above: the height shrinks by cos(tilt), the turn in the plane is 0.
  void showTilt(RectTransform& rect, float degrees);

  float _timeToReachMax = 0.34f;
  bool _isPressed = false;
  float _pedalRotation = 0.0f;  // kept for the scene data; unused
  float _restHeight = 0.0f;     // the picture's own y scale, taken on first use
  bool _restHeightTaken = false;
  LastAnswer<float, 1> _tiltCosine;  // of the tilt shown last
};
