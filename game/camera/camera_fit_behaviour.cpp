/*
 * Centres the object once per enable, keeping its z, and resizes the camera there and on each
 * update. Either caller of fit may be the one that finds the camera.
 */
#include "game/camera/camera_fit_behaviour.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

float cameraFitBehaviour::fittedSize(float aspect) const {
  const float halfHeight = std::fabs(size.y) * 0.5f;
  const float halfWidth = std::fabs(size.x) * 0.5f;
  // The default 40 by 22.5 gives 11.25 at aspect 16:9, where both sides fit exactly, and 20 /
  // 1.333 = 15 at 4:3, where the width decides. An aspect of zero or less would break the
  // division, so the height alone counts then.
  return aspect > 0.0f ? std::max(halfHeight, halfWidth / aspect) : halfHeight;
}

void cameraFitBehaviour::onEnable() {
  const Vec3 p = transform().position();
  transform().setPosition({center.x, center.y, p.z});
  fit();
}

void cameraFitBehaviour::update() {
  fit();
}

void cameraFitBehaviour::fit() {
  Camera* camera = camera_.get();
  if (!camera) {  // looked up until there is one
    camera_ = getComponent<Camera>();
    camera = camera_.get();
  }
  if (camera) camera->orthographicSize = fittedSize(camera->aspect());
}
