#pragma once
// The screen zone of a banner: its size in density-independent units (160 a inch) and, from
// the screen's density, in pixels. No banner is shown by the game itself.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class RectTransform;

class adZoneBehaviour : public Component {
 public:
  float bannerHeight = 50.0f;
  float bannerWidth = 320.0f;
  Ref<GameObject> bodyScreen;
  Ref<RectTransform> _recTransform;

  // The banner's size in screen pixels.
  Vec2 realBannerResolution() const;
};
