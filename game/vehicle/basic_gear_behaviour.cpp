/*
 * One flag decides both the icon and the event, and the two are refreshed together on enabling and
 * on each press. The icon is set before the listeners run, and the sound follows last, on a press
 * only.
 */
#include "game/vehicle/basic_gear_behaviour.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"
#include "platform/util/random.hpp"

void basicGearBehaviour::onEnable() {
  buttonFlag = initialValue;
  setIcon();
  invokeEvents();
}

void basicGearBehaviour::action() {
  buttonFlag = !buttonFlag;
  setIcon();
  invokeEvents();
  playSoundEffect(gameObject().name());
}

void basicGearBehaviour::setIcon() {
  if (!image) image = getComponent<Image>();
  if (image) image->sprite = buttonFlag ? iconOn : iconOff;
}

void basicGearBehaviour::invokeEvents() {
  if (buttonFlag)
    onDrive.Invoke();
  else
    onRear.Invoke();
}

void basicGearBehaviour::playSoundEffect(const std::string& objectName) {
  // The first active object of that name: normally the button itself.
  GameObject* source = engine().find(objectName);
  // No object or no audio source means a silent press; the gear has already changed by then.
  if (!source) return;
  sfxAdded = source->getComponent<AudioSource>();
  if (!sfxAdded) return;
  sfxAdded->pitch = Random::range(lowPitchRange, highPitchRange);
  sfxAdded->play();
}
