#pragma once
// Keeps a rectangle of the level in view at any window shape: the camera looks at the
// rectangle's centre and its orthographic size grows just enough for the whole rectangle to fit
// the screen's width and height. The centre is taken once, when enabled, so that a screen shake
// may move the camera; the size follows the screen every frame (a resized window).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Camera;

class cameraFitBehaviour : public Component {
 public:
  Vec2 center;              // world point at the middle of the view
  Vec2 size{40.0f, 22.5f};  // world width and height that must stay in view

  // The orthographic size that fits `size` on a screen of this aspect (width / height).
  float fittedSize(float aspect) const;

  void onEnable() override;
  void update() override;

 private:
  void fit();

  Ref<Camera> camera_;  // the object's camera, once found
};
