/*
 * Scales a banner's size to pixels: at 320 dpi, 320 by 50 becomes 640 by 100.
 */
#include "game/online/ad_zone_behaviour.hpp"

#include "platform/core/engine.hpp"

Vec2 adZoneBehaviour::realBannerResolution() const {
  const float scale = engine().screen().dpi / 160.0f;
  return {bannerWidth * scale, bannerHeight * scale};
}
