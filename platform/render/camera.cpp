/*
 * Picks the main camera and converts points between world, viewport and screen. The screen
 * conversions go through the viewport ones, so the view's size and rotation are handled in one
 * place per direction.
 */
#include "platform/render/camera.hpp"

#include "platform/core/engine.hpp"

Camera* Camera::main(Engine& engine) {
  Camera* first = nullptr;
  for (Camera* c : engine.findAll<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    // Kept only as a fallback: the loop goes on, since a tagged camera may still follow.
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  const Screen& s = engine().screen();
  return (s.width > 0 && s.height > 0) ? static_cast<float>(s.width) / s.height : 1.0f;
}

float Camera::worldPerPixel() const {
  const int h = engine().screen().height;
  return h > 0 ? 2.0f * orthographicSize / static_cast<float>(h) : 0.0f;
}

// The view rotates with the camera about z; scale does not change what a camera sees.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Vec3 eye = transform().position();
  // Turning by the negative angle undoes the camera's rotation; viewportToWorldPoint turns by the
  // positive one.
  const Vec2 rel = rotateVector(world.xy() - eye.xy(), -transform().rotation());
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  // On a 200x100 screen with orthographicSize 5, halfW is 10, so a point 5 units to the right
  // gives 5 / 20 + 0.5 = 0.75, or pixel 150. A zero half size gives the centre, 0.5.
  auto ratio = [](float v, float half) { return half != 0.0f ? v / (2.0f * half) : 0.0f; };
  return {ratio(rel.x, halfW) + 0.5f, ratio(rel.y, halfH) + 0.5f, world.z - eye.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
  const Vec3 eye = transform().position();
  const Vec2 rel{(viewport.x - 0.5f) * 2.0f * orthographicSize * aspect(),
                 (viewport.y - 0.5f) * 2.0f * orthographicSize};
  const Vec2 world = eye.xy() + rotateVector(rel, transform().rotation());
  return {world.x, world.y, eye.z + viewport.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Screen& s = engine().screen();
  const Vec3 v = worldToViewportPoint(world);
  return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Screen& s = engine().screen();
  // An empty screen maps to the middle of the view instead of dividing by zero.
  auto ratio = [](float v, int extent) {
    return extent > 0 ? v / static_cast<float>(extent) : 0.5f;
  };
  return viewportToWorldPoint({ratio(screen.x, s.width), ratio(screen.y, s.height), screen.z});
}
