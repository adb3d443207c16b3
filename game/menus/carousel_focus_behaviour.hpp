#pragma once
// Ties the keyboard and gamepad focus to the carousel: moving the focus onto a level button
// chooses it (the carousel slides it to the centre), and a step or a drag that chooses another
// element takes the focus along. On entry the chosen element has the focus, not yet shown.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class carouselBehaviour;

class carouselFocusBehaviour : public Component {
 public:
  Ref<carouselBehaviour> carousel;

  void start() override;
  void update() override;

 private:
  GameObject* elementAt(int index) const;
  int indexOf(const GameObject* object) const;

  Ref<GameObject> last_focus_;
  int last_index_ = -1;
};

void register_carousel_focus(ComponentRegistry& registry);
