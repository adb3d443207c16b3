#pragma once
// A UI picture: a sprite tinted by a colour, optionally drawn only in part (a gauge).
#include <cmath>

#include "platform/scene/asset_refs.hpp"
#include "platform/ui/graphic.hpp"

class ComponentRegistry;

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  Sprite sprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom
  bool fillClockwise = true;

  // Kept within 0..1; NaN becomes 0 (also for a value that scene data set).
  float fillAmount() const {
    return std::isnan(fill_amount_) ? 0.0f : mathf::clamp01(fill_amount_);
  }
  void setFillAmount(float amount);

  void awake() override { setFillAmount(fill_amount_); }  // a scene value is clamped too

 private:
  friend void registerUiComponents(ComponentRegistry& registry);
  float fill_amount_ = 1.0f;
};
