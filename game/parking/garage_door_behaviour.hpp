#pragma once
// A garage door: a panel with a collider that blocks the entrance while it is shut. It slides
// `slideDistance` metres along its own x axis over `openingTime` seconds once opened, either by
// `car` coming within `openDistance` metres of the door's centre or by a call of openDoor (a
// button's press). It stays open. The panel is an obstacle wherever it stands, so a car that
// drives at it before it has slid clear hits it.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/util/math.hpp"

class garageDoorBehaviour : public Component {
 public:
  Ref<GameObject> car;
  // Zero or less: the approach does not open the door, only openDoor does.
  float openDistance = 0.0f;
  float openingTime = 1.0f;
  float slideDistance = 3.0f;
  SceneEvent onDoorOpening;  // when it starts to slide
  SceneEvent onDoorOpened;   // once it has slid the whole way

  void start() override;
  void update() override;

  void openDoor();
  bool isOpen() const { return _opening || _progress > 0.0f; }
  float progress() const { return _progress; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  void placeAt(float progress);

  bool _opening = false;
  float _progress = 0.0f;  // 0 shut, 1 open
  Vec3 _shutPosition;
  bool _placed = false;
};
