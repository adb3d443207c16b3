#pragma once
// A car door (a child of the car): a click swings it open over `openingTime` towards
// `maxDoorDegrees` and the next click snaps it shut, each with a sound at a random pitch.
// Another car touching its trigger raises onDoorCollisionEnter.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/scene/asset_refs.hpp"

class AudioSource;
class ComponentRegistry;

class carDoorBehaviour : public Component {
 public:
  float maxDoorDegrees = 45.0f;
  float openingTime = 0.5f;
  bool open = false;
  AudioClip openSFX;
  AudioClip closeSFX;
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;
  SceneEvent onDoorCollisionEnter;
  SceneEvent onDoorOpened;

  void update() override { openDoor(); }
  void onTriggerEnter2D(const Contact2D& contact) override;

  void onClicked();
  // One step of the opening animation.
  void openDoor();
  void playSoundEffect(const AudioClip& clip);
  bool opening() const { return _isOpening; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  // Unsigned angle between the door's up direction and its parent's (world up without one).
  float angleFromParent() const;

  bool _isOpening = false;
  float _crono = 0.0f;
  Ref<AudioSource> _aSource;
};
