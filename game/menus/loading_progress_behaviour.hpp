#pragma once
// The loading screen's indicator: a bar filled to the progress of the background load (from its
// first frame on, empty before the load starts) and a wheel that turns on unscaled time (a scene
// change can start from a paused level).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class Image;

class loadingProgressBehaviour : public Component {
 public:
  Ref<Image> bar;
  Ref<GameObject> wheel;
  float turnDegreesPerSecond = -270.0f;  // clockwise

  void awake() override;
  void update() override;

 private:
  // Shows the load's progress; the bar never goes back while the loading scene is up.
  void showProgress();
  float shown_ = 0.0f;
};

void register_loading_progress(ComponentRegistry& registry);
