#pragma once
// A parking slot: the trigger area tagged "Finish" that the car's detector times, its star
// rating shown through the children "oneStar", "twoStars" and "threeStars", and the event the
// detector raises once the car has stayed inside long enough.
#include "game/parking/parking_stars.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"

class ComponentRegistry;

class parkingSlotBehaviour : public Component {
 public:
  parkingStars stars = parkingStars::none;
  SceneEvent onAchivementCompleted;

  void onEnable() override { setStars(stars); }

  // Shows the star child that matches `value` and hides the other two.
  void setStars(parkingStars value);

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  Ref<GameObject> _oneStar;
  Ref<GameObject> _twoStars;
  Ref<GameObject> _threeStars;
};
