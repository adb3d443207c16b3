#pragma once
// Pointer down, drag and up on a UI element, delivered to listeners registered at run time and
// to scene-wired events.
#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/util/math.hpp"

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;                 // screen pixels, origin bottom-left, y up
  Vec2 delta;                    // since the previous event of this pointer
  GameObject* target = nullptr;  // the object that receives the event
  GameObject* hit = nullptr;     // the raycast target under the pointer (null when none)
  Vec2 pressPosition;            // where the pointer went down
};

class PointerEventTrigger : public Component {
 public:
  using Listener = std::function<void(const PointerEventData&)>;

  SceneEvent onPointerDown;
  SceneEvent onDrag;
  SceneEvent onPointerUp;

  void addListener(PointerPhase phase, Listener listener);
  void removeAllListeners();
  std::size_t listenerCount() const { return entries_.size(); }

  // Pointer system only: runs the listeners of this phase in registration order, then the
  // scene-wired event.
  void deliver(PointerPhase phase, const PointerEventData& data);

 private:
  struct Entry {
    PointerPhase phase;
    Listener listener;
  };
  std::vector<Entry> entries_;
};
