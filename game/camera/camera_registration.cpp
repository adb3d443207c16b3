/*
 * Describes the camera components to the registry by name, pairing each string with a member
 * pointer, so a renamed member has to be changed here as well. Tunable values go in as fields, and
 * values the components carry from frame to frame as state.
 */
#include "game/camera/camera_registration.hpp"

#include "game/camera/camera_fit_behaviour.hpp"
#include "game/camera/demo_driver.hpp"
#include "game/camera/screen_shake_behaviour.hpp"
#include "game/camera/smooth_camera_2d.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"

void register_camera(ComponentRegistry& registry) {
  // A limitsOnX set from outside lasts only until the next update that has a target and a main
  // camera, which recomputes it from boundarySize.x and the view width. The Y and Z limits are
  // used as given.
  registry.kind<SmoothCamera2D>("SmoothCamera2D")
      .field("dampTime", &SmoothCamera2D::dampTime)
      .field("boundarySize", &SmoothCamera2D::boundarySize)
      .field("limitsOnX", &SmoothCamera2D::limitsOnX)
      .field("limitsOnY", &SmoothCamera2D::limitsOnY)
      .field("limitsOnZ", &SmoothCamera2D::limitsOnZ)
      .field("target", &SmoothCamera2D::target)
      .state("_velocity", &SmoothCamera2D::_velocity);
  using game_core::ScreenShakeBehaviour;
  // The kind name carries no game_core prefix. awake sets _semaphore to true, and each Shake
  // overwrites _initialPosition if it has a camera.
  registry.kind<ScreenShakeBehaviour>("ScreenShakeBehaviour")
      .field("camTransform", &ScreenShakeBehaviour::camTransform)
      .field("onEnableShake", &ScreenShakeBehaviour::onEnableShake)
      .field("shake", &ScreenShakeBehaviour::shake)
      .field("shakeAmount", &ScreenShakeBehaviour::shakeAmount)
      .field("decreaseFactor", &ScreenShakeBehaviour::decreaseFactor)
      .state("_initialPosition", &ScreenShakeBehaviour::_initialPosition)
      .state("_semaphore", &ScreenShakeBehaviour::_semaphore)
      .operation("OnShake", &ScreenShakeBehaviour::OnShake);
  // The camera reference is not registered; fit looks it up again whenever it is empty.
  registry.kind<cameraFitBehaviour>("cameraFitBehaviour")
      .field("center", &cameraFitBehaviour::center)
      .field("size", &cameraFitBehaviour::size);
  // speedGauge may stay empty, since update tests it before use.
  registry.kind<demoDriverBehaviour>("demoDriverBehaviour")
      .field("maxSpeed", &demoDriverBehaviour::maxSpeed)
      .field("acceleration", &demoDriverBehaviour::acceleration)
      .field("drag", &demoDriverBehaviour::drag)
      .field("turnRate", &demoDriverBehaviour::turnRate)
      .field("speedGauge", &demoDriverBehaviour::speedGauge)
      .state("_speed", &demoDriverBehaviour::_speed);
}
