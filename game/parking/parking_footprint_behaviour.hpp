#pragma once
// Beside the parking detector, on the object of the detector's own trigger (a point at the car's
// centre): switches that trigger on only while the car's whole outline (the solid box colliders of
// `bodies`: the car, and a trailer it tows) stands inside a slot's box trigger tagged "Finish" and
// the slot's parkingBayBehaviour admits the car's heading. So the detector times a stay in a
// slot only while the whole car is inside the painted lines, the right way round, and any
// corner over a line or a turn past the slot's tolerance ends the stay. The slot is lit while
// the car stands in it.
#include <vector>

#include "game/parking/parking_bay_behaviour.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class ComponentRegistry;
class BoxCollider2D;
class Collider2D;
class parkingSlotBehaviour;

class parkingFootprintBehaviour : public Component {
 public:
  // The objects whose solid colliders make the car's outline; the first one's heading is the
  // car's. Empty: the parent object.
  std::vector<Ref<GameObject>> bodies;

  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

  // The slot the whole car stands in the right way round; null when there is none.
  GameObject* holdingSlot() const { return _slot.get(); }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  GameObject* carBody() const;
  void collectOutline();
  bool outlineInside(const GameObject& slot) const;
  void light(GameObject* slot, bayOccupancy occupancy);

  Ref<GameObject> _slot;
  Ref<GameObject> _litSlot;
  Ref<Collider2D> _sensor;
  std::vector<Ref<BoxCollider2D>> hulls_;
  std::vector<parkingSlotBehaviour*> slots_;
  std::vector<Vec2> outline_;  // world points, refilled each step
  float reach_ = 0.0f;         // of the outline from the car's centre
};
