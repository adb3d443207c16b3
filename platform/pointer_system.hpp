#pragma once
// Pointers (the mouse and every touch finger) and their events on UI elements. Down goes to the
// top element under the pointer; drag and up go to the element that took the down.
#include <map>
#include <vector>

#include "platform/math.hpp"

class Engine;

enum class PointerPhase { Down, Drag, Up };

struct PointerInput {
  int pointerId = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 screenPosition;  // pixels, origin bottom-left, y up
};

class PointerSystem {
 public:
  explicit PointerSystem(Engine& engine) : engine_(engine) {}

  // Queues an event for the next frame's input step.
  void push(const PointerInput& input) { queued_.push_back(input); }
  // Engine only: delivers the queued events to UI elements.
  void dispatch();

 private:
  Engine& engine_;
  std::vector<PointerInput> queued_;
};
