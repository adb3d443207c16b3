#pragma once
// A UI picture: a sprite tinted by a colour, optionally drawn only in part (a gauge).
#include "platform/asset_refs.hpp"
#include "platform/ui/graphic.hpp"

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  Sprite sprite;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom
  bool fillClockwise = true;

  // Kept within 0..1; NaN becomes 0.
  float fillAmount() const { return fill_amount_; }
  void setFillAmount(float amount);

 private:
  friend void registerUiComponents(class ComponentRegistry&);
  float fill_amount_ = 1.0f;
};
