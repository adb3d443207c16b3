#pragma once
// The drive/reverse gear stick: a button that flips the gear, shows the gear's icon, announces the
// gear through onDrive or onRear and clicks at a slightly random pitch.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/scene/asset_refs.hpp"

class AudioSource;
class Image;

class basicGearBehaviour : public Component {
 public:
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;
  Ref<AudioSource> sfxAdded;
  SceneEvent onDrive;
  SceneEvent onRear;
  bool initialValue = true;  // true = drive
  Sprite iconOn;
  Sprite iconOff;
  Ref<Image> image;
  bool buttonFlag = false;  // true = drive

  bool gearFlag() const { return buttonFlag; }
  // Bound to the button's click.
  void action();

  // Takes the initial gear and announces it, silently.
  void onEnable() override;

 private:
  void setIcon();
  void invokeEvents();
  void playSoundEffect(const std::string& objectName);
};
