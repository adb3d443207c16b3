#pragma once
// A short message over everything for a moment: where a screenshot went, why a press did
// nothing. One at a time, a new one replacing the one on screen. It counts unscaled time (it
// goes in a paused game too) and stays up across a change of scene. Pointers pass through it.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class Engine;
class TextLabel;

constexpr float kToastSeconds = 2.0f;
// Above the game's canvases, under an ad's overlay.
constexpr int kToastSortingOrder = 31000;

// The toast's own behaviour: closes itself after `closeAfter` seconds of unscaled time.
class ToastBehaviour : public Component {
 public:
  float closeAfter = kToastSeconds;
  Ref<TextLabel> label;

  void update() override;
  float shownFor() const { return shown_for_; }

 private:
  float shown_for_ = 0.0f;
};

// Shows `text` for `seconds` (also logged, so headless runs record it).
void showToast(Engine& engine, const std::string& text, float seconds = kToastSeconds);
// The toast on screen, or null.
ToastBehaviour* shownToast(Engine& engine);
