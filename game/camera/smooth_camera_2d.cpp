/*
 * Works out how far the target is from the view's centre, eases the object over that offset and
 * clamps the result. Without a target or a main camera the object stays where it is.
 */
#include "game/camera/smooth_camera_2d.hpp"

#include "game/camera/smooth_damp.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"

void SmoothCamera2D::update() {
  GameObject* followed = target.get();
  if (!followed) return;
  Camera* view = Camera::main(engine());
  if (!view) return;

  // Where the view's centre would have to be for the target to sit in the middle of it.
  const Vec3 aim = followed->transform().position();
  // Taking the centre at the target's own depth makes the offset run parallel to the view plane,
  // so following does not change the distance to the target.
  const float depth = view->worldToViewportPoint(aim).z;
  const Vec3 centre = view->viewportToWorldPoint({0.5f, 0.5f, depth});
  const Vec3 destination = transform().position() + (aim - centre);
  Vec3 p = smoothDamp(transform().position(), destination, _velocity, dampTime,
                      engine().clock().deltaTime());

  const float halfWidth = view->orthographicSize * view->aspect();
  // A half width of 8 in a level 32 wide allows x from 8 to 24, so the view's edges stop at the
  // level's. The level must be at least as wide as the view, or the limits cross.
  limitsOnX = {halfWidth, boundarySize.x - halfWidth};
  p = {mathf::clamp(p.x, limitsOnX.x, limitsOnX.y), mathf::clamp(p.y, limitsOnY.x, limitsOnY.y),
       mathf::clamp(p.z, limitsOnZ.x, limitsOnZ.y)};
  transform().setPosition(p);
}
