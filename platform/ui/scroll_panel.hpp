#pragma once
// A draggable view: a drag that starts on it (or on a child without a drag handler of its own)
// moves `content` with the pointer along the allowed axes.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/util/math.hpp"

class ScrollPanel : public Component {
 public:
  // Pixels a pointer must move before a press becomes a scroll drag.
  static constexpr float kDragThreshold = 10.0f;

  SceneEvent onBeginDrag;
  SceneEvent onEndDrag;
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  // Children show, and take pointers, only inside the panel's own rectangle.
  bool clipContent = false;

  bool dragging() const { return dragging_; }

  // Pointer system only. Positions are screen pixels.
  void beginDrag(Vec2 screenPx);
  void drag(Vec2 screenPx);
  void endDrag();

  void onDisable() override;

 private:
  Vec3 pointerInContentParent(Vec2 screenPx) const;

  bool dragging_ = false;
  Vec3 grab_pointer_;  // pointer at the start of the drag, in the content's parent space
  Vec3 grab_content_;  // content local position at the start of the drag
};
