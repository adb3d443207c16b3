#pragma once
// An item with a locked and an unlocked look: unlocked once the float stored under
// `scoreVariable` has reached `minimumScore`. Decided each time the component is enabled.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;

class unlockBehaviour : public Component {
 public:
  std::string scoreVariable;
  float minimumScore = 0.0f;
  Ref<GameObject> locked;
  Ref<GameObject> unLocked;

  void onEnable() override {
    readScore();
    updateItemStatus();
  }
  void readScore();
  void updateItemStatus();

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  float _result = 0.0f;
};
