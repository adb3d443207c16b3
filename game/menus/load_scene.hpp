#pragma once
// A menu button's scene change: optionally an advertisement first, then the scene, through the
// loading scene (LevelManager) or at once.
#include <string>

#include "platform/core/component.hpp"

class ComponentRegistry;

class loadScene : public Component {
 public:
  std::string sceneName;
  bool loadSceneAsync = true;
  bool showAd = false;

  // Bound to the button's press.
  void OnClick();
};

void register_load_scene(ComponentRegistry& registry);
