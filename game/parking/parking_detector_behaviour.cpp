/*
 * Times the car's stay in a tagged trigger: entering arms the timer from zero, update() advances
 * it, and leaving disarms it and forgets the slot. The timing and parked flags together gate
 * update(), so one stay completes at most once and only a new entry starts another count.
 */
#include "game/parking/parking_detector_behaviour.hpp"

#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/ui/image.hpp"

namespace {
constexpr const char* kSlotTag = "Finish";
}

void parkingDetectorBehaviour::showProgress(float fill) {
  if (Image* indicator = _parkingIndicator.get()) indicator->setFillAmount(fill);
}

void parkingDetectorBehaviour::onTriggerEnter2D(const Contact2D& contact) {
  GameObject& other = contact.otherCollider->gameObject();
  if (!other.compareTag(kSlotTag)) return;
  if (!_parkingIndicator) {
    if (GameObject* found = engine().find("parkingIndicator"))
      _parkingIndicator = found->getComponent<Image>();
  }
  showProgress(0.0f);
  _parked = false;
  _crono = 0.0f;
  _triggerSemaphore = true;
  _parkingSlot = other.getComponent<parkingSlotBehaviour>();
}

void parkingDetectorBehaviour::onTriggerExit2D(const Contact2D& contact) {
  if (!contact.otherCollider->gameObject().compareTag(kSlotTag)) return;
  _parked = false;
  _crono = 0.0f;
  _triggerSemaphore = false;
  showProgress(0.0f);
  _parkingSlot.reset();
}

void parkingDetectorBehaviour::update() {
  if (!_triggerSemaphore || _parked) return;
  // Tested before the timer advances: completion comes in the frame after it reaches checkTime.
  if (_crono >= checkTime) {
    // The state is settled before the event goes out, so its listeners see parked() true and can
    // still read the slot through parkingSlot().
    _triggerSemaphore = false;
    _crono = 0.0f;
    _parked = true;
    if (parkingSlotBehaviour* slot = _parkingSlot.get()) slot->onAchivementCompleted.Invoke();
    return;
  }
  _crono += engine().clock().deltaTime();
  // With checkTime 5, a stay of 1.25 seconds fills 0.25.
  showProgress(_crono / checkTime);
}
