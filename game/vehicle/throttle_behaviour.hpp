#pragma once
// A press-and-hold button giving +1 (or -1 when `negative`) while held and 0 when released. During
// the game's first second a press gives the time elapsed instead of the full value.
#include "platform/core/component.hpp"

struct VehicleRegistration;

class throttleBehaviour : public Component {
 public:
  bool negative = false;

  float speed() const { return _speed; }
  void setSpeed(float value) { _speed = value; }
  void OnClickDown();
  void OnClickUp() { _speed = 0.0f; }

 private:
  friend struct VehicleRegistration;
  float _speed = 0.0f;
};
