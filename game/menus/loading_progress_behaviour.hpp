#pragma once
// The loading screen's indicator: a bar filled to the progress of the background load and a
// wheel that turns on unscaled time (a scene change can start from a paused level).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class Image;

class loadingProgressBehaviour : public Component {
 public:
  Ref<Image> bar;
  Ref<GameObject> wheel;
  float turnDegreesPerSecond = -270.0f;  // clockwise

  void update() override;
};

void register_loading_progress(ComponentRegistry& registry);
