#pragma once
// A level button of the level selection: locked or open by the stored highest level, with the
// level's best time and one of the star objects "star_0" .. "star_3" (its direct children, as
// is "Text" with the time). A press on an open button loads the level's scene; a press on a
// locked one shakes the button and says which level opens it.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/scene/asset_refs.hpp"

class ComponentRegistry;
class Image;

class selectButtonBehaviour : public Component {
 public:
  Sprite buttonBlocked;
  int level = 0;

  void onEnable() override;
  void start() override;

  // Bound to the button's press: loads the level, or answers a locked one.
  void action();

  const std::string& sceneName() const { return _sceneName; }
  bool blocked() const { return _blocked; }
  bool shaking() const { return shaking_; }

 private:
  friend void register_select_button(ComponentRegistry& registry);
  std::string _sceneName;
  Ref<GameObject> _star0, _star1, _star2, _star3;
  Ref<GameObject> _time;
  Ref<Image> _image;
  Sprite _buttonNormal;
  bool _blocked = false;
  bool shaking_ = false;

  Routine shake();
};

void register_select_button(ComponentRegistry& registry);
