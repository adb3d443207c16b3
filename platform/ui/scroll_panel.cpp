/*
 * Moves the content with the pointer between beginDrag and endDrag. Pointer positions are
 * converted to the space of the content's parent, the one its local position is given in, so
 * canvas scaling and rotation are accounted for.
 */
#include "platform/ui/scroll_panel.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"

Vec3 ScrollPanel::pointerInContentParent(Vec2 screenPx) const {
  const RectTransform* rect = content.get();
  if (!rect) return {};
  const Canvas* canvas = rect->rootCanvas();
  const Vec3 world = canvas ? canvas->screenToWorld(screenPx) : Vec3(screenPx);
  const Transform* parent = rect->transform().parent();
  return parent ? parent->inverseTransformPoint(world) : world;
}

void ScrollPanel::beginDrag(Vec2 screenPx) {
  if (dragging_) return;
  dragging_ = true;
  if (content) {
    grab_pointer_ = pointerInContentParent(screenPx);
    grab_content_ = content->transform().localPosition();
  }
  onBeginDrag.Invoke();
}

void ScrollPanel::drag(Vec2 screenPx) {
  if (!dragging_ || !content) return;
  // Each position is computed from the start of the drag rather than from the previous step, so
  // rounding errors do not build up and a locked axis keeps its starting value.
  const Vec3 moved = pointerInContentParent(screenPx) - grab_pointer_;
  Vec3 p = grab_content_;
  if (horizontal) p.x += moved.x;
  if (vertical) p.y += moved.y;
  content->transform().setLocalPosition(p);
}

// The flag is cleared before the event, so a listener that disables the panel does not cause a
// second onEndDrag.
void ScrollPanel::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke();
}

// A panel that goes away mid-drag still tells its listeners that the drag is over.
void ScrollPanel::onDisable() {
  endDrag();
}
