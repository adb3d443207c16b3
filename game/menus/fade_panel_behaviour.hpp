#pragma once
// A panel that fades in when it is enabled, or fades its image out in nine steps (alpha
// 0.9 down to just under 0.1, a tenth of the fade time each) and hides itself. The fades run on
// scaled time.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class Image;
class TextLabel;

class FadePanelBehaviour : public Component {
 public:
  float fadeTime = 1.0f;
  bool fadeInFlag = true;

  void onEnable() override;

  void fadeIn();
  Routine fadeOut();
  void startFadeOut();

 private:
  friend void register_fade_panel(ComponentRegistry& registry);
  Ref<Image> _image;
  Ref<TextLabel> _text;
};

void register_fade_panel(ComponentRegistry& registry);
