#pragma once
// An orthographic camera looking down the z axis. The view is centred on the camera's position,
// 2 × orthographicSize world units high and aspect() times that wide; screen points are pixels
// with the origin at the bottom-left and y up.
#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  int depth = 0;  // draw order among cameras, lower first

  // The first active camera on an object tagged "MainCamera", else the first active camera.
  static Camera* main(Engine& engine);

  // Screen width / height (1 for an empty screen).
  float aspect() const;
  // x, y in 0..1 across the view; z = depth = point.z - camera z.
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  // x, y in screen pixels; z as for viewport points.
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  // World units per screen pixel.
  float worldPerPixel() const;
};
