#pragma once
// Records what a won level opens: raises the unlocked level to the next one and keeps the best
// star rating of the slots the car completed under "level_" + N + "_stars". The slot's
// completion calls noteCompletedSlot(), the win calls saveProgress().
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class parkingDetectorBehaviour;

class levelProgressBehaviour : public Component {
 public:
  // Far beyond any game's levels; the next level's number still fits an int.
  static constexpr int kMaxLevelNumber = 100000;
  int levelNumber = 1;
  // The car's detector; the first one in the scene when left empty.
  Ref<parkingDetectorBehaviour> detector;
  // Shown up to the earned rating at the win, the rest hidden (the win panel's stars).
  std::vector<Ref<GameObject>> starObjects;

  // Takes the rating of the slot the detector has just completed.
  void noteCompletedSlot();
  void saveProgress();
  int earnedStars() const { return _earnedStars; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  int _earnedStars = 0;
};
