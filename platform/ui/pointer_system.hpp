#pragma once
// Pointers (the mouse and every touch finger) and their events on UI elements. Hit testing goes
// front to back: canvases by sortingOrder, then hierarchy order, later siblings on top. The top
// raycast target under the pointer (an active, enabled Image, or TextLabel, with raycastTarget)
// decides; the event goes to the nearest object at or above it with a pointer handler (Button,
// PointerEventTrigger, ScrollPanel, InputField). Down goes to that element; drag and up go to
// the element that took the down. Each pointer id is followed on its own.
#include <map>
#include <optional>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Engine;
class GameObject;
class Graphic;
class InputField;
class ScrollPanel;

enum class PointerPhase { Down, Drag, Up };

struct PointerInput {
  int pointerId = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 screenPosition;  // pixels, origin bottom-left, y up
};

// Installed into every engine, after the canvas layout, by installUiSystems.
class PointerSystem : public EngineSystem {
 public:
  explicit PointerSystem(Engine& engine) : engine_(engine) {}

  // Queues an event for the next frame's input step.
  void push(const PointerInput& input) { queued_.push_back(input); }
  // Delivers the queued events to UI elements (the frame's takeInput). Several drags of one
  // pointer in a row are delivered as one, at the last position.
  void dispatch();
  unsigned hooks() const override { return kFrameStart; }
  void frameStart() override { dispatch(); }

  // The top raycast target under a screen point, or null.
  GameObject* raycast(Vec2 screenPx) const;
  // The object that would take a down at this point (the handler above the raycast target).
  GameObject* handlerAt(Vec2 screenPx) const;
  // Whether the pointer is held down, and on what.
  bool isDown(int pointerId) const { return pointers_.count(pointerId) > 0; }
  // Whether any pointer with an id from `first` up to `last` (included) is held down.
  bool anyDownBetween(int first, int last) const {
    const auto it = pointers_.lower_bound(first);
    return it != pointers_.end() && it->first <= last;
  }
  GameObject* pressedObject(int pointerId) const;
  // The input field that has the keyboard, or null (the front end starts text input for it).
  InputField* focusedInputField() const;

  // Where a mouse rests over the window without a button held (none for touch, or once it has
  // left the window). Only drawing reads it: hover never reaches the game.
  void setHover(std::optional<Vec2> screenPx) { hover_ = screenPx; }
  // The interactable button under the resting mouse, or null.
  GameObject* hoveredButton() const;

  // -- helpers for scripts and tests ----------------------------------------------------------
  // Queues a down and an up at the same point (pointer id 0 unless given).
  void pressAt(Vec2 screenPx, int pointerId = 0);
  // Screen pixels of the centre of an object's UI rectangle (its position when it has none).
  static Vec2 centreOf(const GameObject& object);

 private:
  struct Held {
    Ref<GameObject> target;   // the handler object that took the down
    Ref<ScrollPanel> scroll;  // the panel a drag would scroll, if any
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool scrolling = false;  // the press turned into a scroll drag
  };
  void down(const PointerInput& in);
  void drag(const PointerInput& in);
  void up(const PointerInput& in);

  Engine& engine_;
  std::vector<PointerInput> queued_;
  std::map<int, Held> pointers_;
  std::optional<Vec2> hover_;
};
