/*
 * Turns queued pointer input into events on UI elements. Once a frame dispatch() empties the queue
 * and hands the entries to down, drag or up. A down raycasts for the front-most graphic, climbs to
 * the nearest object with a handler and stores both that object and a possible scroll panel under
 * the pointer id. Later drags and the up follow this stored record rather than whatever lies under
 * the pointer by then, and the up erases it. A press that turns into a scroll stays one until
 * release and can no longer click.
 */
#include "platform/ui/pointer_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_event_trigger.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_panel.hpp"

namespace {

// Tests the component's own enabled flag only; whether the object is active in the hierarchy is
// checked apart, by topHit and live.
template <class T>
T* enabledOn(const GameObject& o) {
  return o.findComponent<T>([](const T& c) { return c.enabled(); });
}

bool hitsGraphic(const GameObject& o, Vec3 world) {
  const RectTransform* rect = o.getComponent<RectTransform>();
  if (!rect) return false;
  const auto target = [](const Graphic& g) { return g.enabled() && g.raycastTarget; };
  return o.findComponent<Graphic>(target) && rect->containsWorldPoint(world);
}

// Front to back within one tree: later siblings are drawn over earlier ones, children over
// their parent.
GameObject* topHit(GameObject& o, Vec3 world) {
  // An inactive object rules out its whole subtree, so the children are not visited.
  if (!o.activeInHierarchy()) return nullptr;
  // What a clipping panel does not show cannot be pressed either.
  if (const ScrollPanel* panel = o.getComponent<ScrollPanel>(); panel && panel->clipContent)
    if (const RectTransform* rect = o.getComponent<RectTransform>();
        rect && !rect->containsWorldPoint(world))
      return nullptr;
  // Children come before the object itself, last sibling first, so the first hit found is the one
  // drawn on top. A child may be hit outside its parent's rectangle unless a clipping panel cuts
  // it off.
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (GameObject* hit = topHit(**it, world)) return hit;
  return hitsGraphic(o, world) ? &o : nullptr;
}

// A button's interactable flag is not asked here: a button that is enabled but not interactable
// still takes the press and keeps it from handlers above it.
bool hasHandler(const GameObject& o) {
  return enabledOn<Button>(o) || enabledOn<PointerEventTrigger>(o) || enabledOn<ScrollPanel>(o) ||
         enabledOn<InputField>(o);
}

// The search starts at the hit object itself, so a picture inside a button leads to the button. A
// null hit gives null.
GameObject* handlerAbove(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    if (hasHandler(*o)) return o;
  return nullptr;
}

// The panel a drag from `hit` scrolls: the nearest one above it, unless an event trigger (which
// takes drags itself) comes first.
ScrollPanel* scrollAbove(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent()) {
    // The panel is tested before the trigger, so an object that carries both scrolls.
    if (ScrollPanel* panel = enabledOn<ScrollPanel>(*o)) return panel;
    if (enabledOn<PointerEventTrigger>(*o)) return nullptr;
  }
  return nullptr;
}

// For targets kept from an earlier event, which may have been hidden or destroyed since.
bool live(const GameObject* o) {
  return o && o->activeInHierarchy() && !o->destroyed();
}

}  // namespace

GameObject* PointerSystem::raycast(Vec2 screenPx) const {
  // The screen point is converted anew for each canvas, since each has its own mapping to world
  // space.
  const auto canvases = rootCanvasesBackToFront(engine_);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (GameObject* hit = topHit((*it)->gameObject(), (*it)->screenToWorld(screenPx))) return hit;
  return nullptr;
}

GameObject* PointerSystem::handlerAt(Vec2 screenPx) const {
  return handlerAbove(raycast(screenPx));
}

GameObject* PointerSystem::hoveredButton() const {
  if (!hover_ || isDown(0)) return nullptr;  // a held mouse shows its press, not a hover
  GameObject* handler = handlerAt(*hover_);
  if (!handler) return nullptr;
  const Button* button = enabledOn<Button>(*handler);
  return button && button->interactable ? handler : nullptr;
}

GameObject* PointerSystem::pressedObject(int pointerId) const {
  // A lookup with find adds no record; an added one would make isDown report a press that never
  // happened.
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.target.get();
}

InputField* PointerSystem::focusedInputField() const {
  for (InputField* field : engine_.findAll<InputField>())
    if (field->focused()) return field;
  return nullptr;
}

void PointerSystem::dispatch() {
  // Handlers may queue further events; those wait for the next frame.
  std::vector<PointerInput> batch;
  // The swap leaves queued_ empty before any handler runs, so a push from a handler cannot grow
  // the vector being walked.
  batch.swap(queued_);
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const PointerInput& in = batch[i];
    switch (in.phase) {
      case PointerPhase::Down:
        down(in);
        break;
      case PointerPhase::Up:
        up(in);
        break;
      case PointerPhase::Drag: {
        // One drag per pointer and frame: skip this one when the pointer's next event is a drag.
        auto next =
            std::find_if(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end(),
                         [&](const PointerInput& e) { return e.pointerId == in.pointerId; });
        // With drags of pointer 0 to x = 5 and x = 8 and then an up, the first is skipped and the
        // second delivered. Events of other pointers in between do not matter. No distance is
        // lost, because lastPosition moves only when drag() runs.
        if (next == batch.end() || next->phase != PointerPhase::Drag) drag(in);
        break;
      }
    }
  }
}

namespace {
PointerEventData eventData(int id, Vec2 pos, Vec2 delta, Vec2 press, GameObject* target,
                           GameObject* hit) {
  PointerEventData d;
  d.pointerId = id;
  d.position = pos;
  d.delta = delta;
  d.pressPosition = press;
  d.target = target;
  d.hit = hit;
  return d;
}
}  // namespace

void PointerSystem::down(const PointerInput& in) {
  if (auto it = pointers_.find(in.pointerId); it != pointers_.end()) {
    // A second down without an up (a lost event): finish the first press where it was.
    up({in.pointerId, PointerPhase::Up, it->second.lastPosition});
  }
  // Cast after the lost press is finished, since its handlers may have changed what is on screen.
  GameObject* hit = raycast(in.screenPosition);
  GameObject* target = handlerAbove(hit);

  // A press anywhere but on the focused field ends its edit.
  for (InputField* field : engine_.findAll<InputField>())
    if (field->focused() && &field->gameObject() != target) field->endEdit();
  // Without a handler no record is made, so isDown stays false and this pointer's drags and up are
  // ignored.
  if (!target) return;

  // The record is filled before any handler runs, so a handler that asks for isDown or
  // pressedObject already sees this press.
  Held& held = pointers_[in.pointerId];
  held.target = target;
  held.scroll = scrollAbove(hit);
  held.pressPosition = held.lastPosition = in.screenPosition;

  if (InputField* field = enabledOn<InputField>(*target)) field->focus();
  if (Button* button = enabledOn<Button>(*target)) button->pointerDown();
  if (PointerEventTrigger* trigger = enabledOn<PointerEventTrigger>(*target))
    trigger->deliver(PointerPhase::Down, eventData(in.pointerId, in.screenPosition, {},
                                                   in.screenPosition, target, hit));
}

void PointerSystem::drag(const PointerInput& in) {
  auto it = pointers_.find(in.pointerId);
  if (it == pointers_.end()) return;
  Held& held = it->second;
  // Taken before lastPosition is overwritten on the next line.
  const Vec2 delta = in.screenPosition - held.lastPosition;
  held.lastPosition = in.screenPosition;
  GameObject* target = held.target.get();

  ScrollPanel* panel = held.scroll.get();
  // The distance is measured from the press point, so slow movement adds up. From a press at (100,
  // 100), a move to (106, 108) is exactly 10 pixels and does not scroll yet; (107, 108) is about
  // 10.6 and does.
  if (!held.scrolling && panel && panel->isActiveAndEnabled() &&
      (in.screenPosition - held.pressPosition).length() > ScrollPanel::kDragThreshold) {
    // The press becomes a scroll: the element under it is released without a click.
    held.scrolling = true;
    if (target)
      if (Button* button = enabledOn<Button>(*target)) button->pointerUp();
    panel->beginDrag(in.screenPosition);
    return;
  }
  // Returns even if the panel is gone, so a press that became a scroll never goes back to dragging
  // its target.
  if (held.scrolling) {
    if (panel) panel->drag(in.screenPosition);
    return;
  }
  // The target is checked only here, because a scroll goes on without it.
  if (!live(target)) return;
  if (PointerEventTrigger* trigger = enabledOn<PointerEventTrigger>(*target))
    trigger->deliver(PointerPhase::Drag,
                     eventData(in.pointerId, in.screenPosition, delta, held.pressPosition, target,
                               raycast(in.screenPosition)));
}

void PointerSystem::up(const PointerInput& in) {
  auto it = pointers_.find(in.pointerId);
  if (it == pointers_.end()) return;
  // Copied because the erase destroys the record. Erasing first means that handlers below see the
  // pointer as released.
  const Held held = it->second;
  pointers_.erase(it);
  if (held.scrolling) {
    if (ScrollPanel* panel = held.scroll.get()) panel->endDrag();
    return;
  }
  GameObject* target = held.target.get();
  if (!live(target)) return;
  // Cast before the up handlers run, so the click is judged by what lay under the pointer at
  // release, not by what a handler changed.
  GameObject* hit = raycast(in.screenPosition);
  if (PointerEventTrigger* trigger = enabledOn<PointerEventTrigger>(*target))
    trigger->deliver(PointerPhase::Up, eventData(in.pointerId, in.screenPosition,
                                                 in.screenPosition - held.lastPosition,
                                                 held.pressPosition, target, hit));
  if (!live(target)) return;  // the up handler may have hidden it
  if (Button* button = enabledOn<Button>(*target)) {
    button->pointerUp();
    // Compares handlers, not hit graphics: a press on a button's picture released over its label
    // still clicks. Released elsewhere, the button gets pointerUp alone.
    if (handlerAbove(hit) == target) button->click();
  }
}

// Only queues; nothing is pressed until the next dispatch, which handles both events in order.
void PointerSystem::pressAt(Vec2 screenPx, int pointerId) {
  push({pointerId, PointerPhase::Down, screenPx});
  push({pointerId, PointerPhase::Up, screenPx});
}

Vec2 PointerSystem::centreOf(const GameObject& object) {
  if (const RectTransform* rect = object.getComponent<RectTransform>()) return rect->screenCentre();
  const Vec3 world = object.transform().position();
  // Without a rectangle, the nearest root canvas at or above the object converts its position,
  // then the main camera; with neither, the world x and y are returned as they are.
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Canvas* canvas = o->getComponent<Canvas>(); canvas && canvas->isRootCanvas())
      return canvas->worldToScreen(world);
  if (const Camera* cam = Camera::main(object.engine())) return cam->worldToScreenPoint(world).xy();
  return world.xy();
}
