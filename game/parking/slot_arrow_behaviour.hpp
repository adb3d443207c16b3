#pragma once
// An arrow at the screen's edge that points at a slot the view does not show, for lots larger
// than the screen. It stands on a UI object with a RectTransform and an Image whose picture
// points down. While the target's centre lies off the screen, the arrow stands `margin` pixels
// inside the edge, on the line from the screen's centre to the target, turned towards it; while
// the target is on the screen its image is hidden.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;

class slotArrowBehaviour : public Component {
 public:
  Ref<GameObject> target;
  float margin = 70.0f;  // pixels from the screen's edge to the arrow's centre

  void update() override;
  bool showing() const { return _showing; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  bool _showing = false;
};
