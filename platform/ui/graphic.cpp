/*
 * Runs the alpha cross-fade: crossFadeAlpha() stores the endpoints and resumes updates, update()
 * advances the fade, and reaching the end or calling setAlpha() pauses updates again.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/engine.hpp"

void Graphic::setAlpha(float alpha) {
  fade_alpha_ = std::isnan(alpha) ? 0.0f : alpha;
  fade_duration_ = 0.0f;
  pauseUpdates(true);
}

void Graphic::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
  if (std::isnan(target)) target = 0.0f;
  if (!(duration > 0.0f)) {
    setAlpha(target);
    return;
  }
  // Starting from the current alpha keeps a fade that interrupts another from jumping.
  fade_from_ = fade_alpha_;
  fade_to_ = target;
  fade_duration_ = duration;
  fade_elapsed_ = 0.0f;
  fade_unscaled_ = ignoreTimeScale;
  pauseUpdates(false);
}

void Graphic::update() {
  if (fade_duration_ <= 0.0f) return;
  const FrameClock& clock = engine().clock();
  fade_elapsed_ += fade_unscaled_ ? clock.unscaledDeltaTime() : clock.deltaTime();
  // Fading 1 to 0 over 2 seconds, 0.5 elapsed gives t = 0.25 and alpha 0.75.
  const float t = fade_elapsed_ / fade_duration_;
  fade_alpha_ = mathf::lerp(fade_from_, fade_to_, t);
  if (t >= 1.0f) {
    fade_duration_ = 0.0f;
    pauseUpdates(true);
  }
}
