#pragma once
// On the player's car: times its stay inside a trigger tagged "Finish", fills the on-screen
// "parkingIndicator" image with the progress and, once the car has stayed `checkTime` seconds,
// raises the slot's completion event. Leaving the trigger loses the progress.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class Image;
class parkingSlotBehaviour;

class parkingDetectorBehaviour : public Component {
 public:
  float checkTime = 5.0f;

  void update() override;
  void onTriggerEnter2D(const Contact2D& contact) override;
  void onTriggerExit2D(const Contact2D& contact) override;

  // The slot of the trigger last entered; null outside a slot or when it has no slot component.
  parkingSlotBehaviour* parkingSlot() const { return _parkingSlot.get(); }
  float crono() const { return _crono; }
  bool parked() const { return _parked; }
  bool timing() const { return _triggerSemaphore; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  void showProgress(float fill);

  float _crono = 0.0f;
  bool _parked = false;
  Ref<parkingSlotBehaviour> _parkingSlot;
  Ref<Image> _parkingIndicator;
  bool _triggerSemaphore = false;
};
