#pragma once
// A level's parking settings as the scene data gives them; nothing reads them yet.
#include "platform/core/component.hpp"

class parkingBehaviour : public Component {
 public:
  int targetWheels = 4;
};
