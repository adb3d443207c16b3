#pragma once
// The win check: once armed through `semaphore`, it waits `waitSeconds` of scaled time and
// then raises `onPlayerWins` and disarms itself.
#include "platform/core/component.hpp"
#include "platform/core/scene_event.hpp"

class ComponentRegistry;

class checkDoorsBehaviour : public Component {
 public:
  float waitSeconds = 0.0f;
  SceneEvent onPlayerWins;

  void update() override { doChecking(); }
  void doChecking();
  // True arms the check, false disarms it.
  void setSemaphore(bool armed) { _startCheckingFlag = armed; }
  bool armed() const { return _startCheckingFlag; }
  float crono() const { return _crono; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  float _crono = 0.0f;
  bool _startCheckingFlag = false;
};
