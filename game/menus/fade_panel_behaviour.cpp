#include "game/menus/fade_panel_behaviour.hpp"

#include "platform/core/game_object.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text_label.hpp"

namespace {
// The alpha a fade-in starts from: just visible, so the element never flickers fully off.
constexpr float kFadeInStartAlpha = 0.01f;
constexpr float kFadeOutStep = 0.1f;
constexpr float kFadeOutEnd = 0.1f;
}  // namespace

void FadePanelBehaviour::onEnable() {
  _image = getComponent<Image>();
  _text = getComponent<TextLabel>();
  if (fadeInFlag)
    fadeIn();
  else
    startFadeOut();
}

void FadePanelBehaviour::fadeIn() {
  for (Graphic* g : {static_cast<Graphic*>(_image.get()), static_cast<Graphic*>(_text.get())}) {
    if (!g) continue;
    g->setAlpha(kFadeInStartAlpha);
    g->crossFadeAlpha(1.0f, fadeTime, false);
  }
}

// Only the image fades. In float arithmetic the loop runs nine times (0.9 down to just below
// 0.1), so the panel goes 0.9 x fadeTime after the start, its image never at 0.
Routine FadePanelBehaviour::fadeOut() {
  float alpha = 1.0f;
  if (_image) _image->setAlpha(alpha);
  while (alpha > kFadeOutEnd && fadeTime > 0.0f) {
    alpha -= kFadeOutStep;
    if (_image) _image->setAlpha(alpha);
    co_await WaitForSeconds{fadeTime / 10.0f};
  }
  gameObject().setActive(false);
}

void FadePanelBehaviour::startFadeOut() {
  startRoutine(fadeOut());
}

void register_fade_panel(ComponentRegistry& registry) {
  using F = FadePanelBehaviour;
  registry.kind<F>("FadePanelBehaviour")
      .field("fadeTime", &F::fadeTime)
      .field("fadeInFlag", &F::fadeInFlag)
      .property("_image", [](const F& f) { return f._image ? f._image->gameObject().path() : ""; })
      .property("_text", [](const F& f) { return f._text ? f._text->gameObject().path() : ""; })
      .operation("fadeIn", &F::fadeIn)
      .operation("startFadeOut", &F::startFadeOut);
}
