#pragma once
// The carousel's step arrows show only where a step goes somewhere: the one towards the start
// hides on the first element, the one towards the end on the last.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class carouselBehaviour;

class carouselArrowsBehaviour : public Component {
 public:
  Ref<carouselBehaviour> carousel;
  Ref<GameObject> previousArrow;
  Ref<GameObject> nextArrow;

  void update() override;
};

void register_carousel_arrows(ComponentRegistry& registry);
