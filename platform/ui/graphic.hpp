#pragma once
// Something a canvas draws (an image or a text label): a colour, an extra alpha that can be
// cross-faded over time, and whether pointers hit it.
#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class Graphic : public Component {
 public:
  // The update only moves a running fade: the engine passes it by while none runs.
  Graphic() { pauseUpdates(true); }

  Color color;
  bool raycastTarget = true;

  // The alpha the renderer shows: color.a times the cross-fade alpha.
  float renderedAlpha() const { return color.a * fade_alpha_; }
  float crossFadeValue() const { return fade_alpha_; }
  // Sets the cross-fade alpha at once and cancels a running fade.
  void setAlpha(float alpha);
  // Moves the cross-fade alpha to `target` over `duration` seconds of scaled time (unscaled
  // when ignoreTimeScale); a duration of 0 or less jumps.
  void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);
  bool fading() const { return fade_duration_ > 0.0f; }

  // Final: a derived graphic's own update would be passed by whenever no fade runs.
  void update() final;

 private:
  float fade_alpha_ = 1.0f;
  float fade_from_ = 1.0f;
  float fade_to_ = 1.0f;
  float fade_duration_ = 0.0f;  // 0 when no fade runs
  float fade_elapsed_ = 0.0f;
  bool fade_unscaled_ = false;
};
