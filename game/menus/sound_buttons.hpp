#pragma once
// The menus' music and sound toggles. Each shows iconOn or iconOff on its image (the scene's
// `image`, else the image of its child "icon", else its own) and flips its stored setting when
// pressed. Music is switched by the music player following the setting; sound through the
// global listener volume, which silences every source at once.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/scene/asset_refs.hpp"

class ComponentRegistry;
class Image;

class settingIconButton : public Component {
 public:
  bool volumeFlag = false;
  Sprite iconOn;
  Sprite iconOff;
  Ref<Image> image;

 protected:
  // Finds the image when the scene left it empty, then shows iconOn or iconOff.
  void showIcon(bool on);
};

class musicButtonIconBehaviour : public settingIconButton {
 public:
  void onEnable() override;
  void setIcon();
  void action();
};

class soundButtonIconBehaviour : public settingIconButton {
 public:
  void onEnable() override;
  void setIcon();
  void action();

  // The global listener volume.
  float volume() const;
  void setVolume(float value);
};

void register_sound_buttons(ComponentRegistry& registry);
