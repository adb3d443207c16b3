#pragma once
// The rules of a parking slot beyond its trigger: which way round the car must stand in it
// (`facing`: nose along the slot's +x, "forward", or against it, "reverse", within
// `facingTolerance` degrees; "either" takes any heading), drawn by the child "facingArrow", and
// the light the slot shows while the whole car stands inside it: the child "lit" in `litColor`
// the right way round, in `wrongWayColor` the wrong way.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class ComponentRegistry;

enum class parkingFacing { either, forward, reverse };
enum class bayOccupancy { empty, wrongWay, parked };

class parkingBayBehaviour : public Component {
 public:
  parkingFacing facing = parkingFacing::either;
  float facingTolerance = 15.0f;  // degrees either side of the asked heading
  Color litColor{0.45f, 1.0f, 0.55f, 1.0f};
  Color wrongWayColor{1.0f, 0.4f, 0.3f, 1.0f};

  void onEnable() override;

  // Whether a car whose nose points `headingDegrees` (world, counter-clockwise) may park here.
  bool admits(float headingDegrees) const;
  // Lights the slot for a car wholly inside it (or puts the light out).
  void show(bayOccupancy occupancy);
  bayOccupancy occupancy() const { return _occupancy; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  Ref<GameObject> _arrow;
  Ref<GameObject> _lit;
  bayOccupancy _occupancy = bayOccupancy::empty;
};
