#include "platform/ui/canvas.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

float Canvas::scaleFactor() const {
  const Screen& s = engine().screen();
  if (s.width <= 0 || s.height <= 0 || !(referenceResolution.x > 0.0f) ||
      !(referenceResolution.y > 0.0f))
    return 1.0f;
  // Blending in log space makes a screen twice as wide and half as high come out at scale 1.
  const float logW = std::log(static_cast<float>(s.width) / referenceResolution.x);
  const float logH = std::log(static_cast<float>(s.height) / referenceResolution.y);
  const float match = std::isnan(matchWidthOrHeight) ? 0.0f : matchWidthOrHeight;
  return std::exp(mathf::lerp(logW, logH, match));
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

Camera* Canvas::renderCamera() const {
  return worldCamera.get();
}

Vec3 Canvas::screenToWorld(Vec2 screenPx) const {
  if (const Camera* cam = renderCamera())
    return cam->screenToWorldPoint({screenPx.x, screenPx.y, planeDistance});
  return screenPx;
}

Vec2 Canvas::worldToScreen(Vec3 world) const {
  if (const Camera* cam = renderCamera()) return cam->worldToScreenPoint(world).xy();
  return world.xy();
}
