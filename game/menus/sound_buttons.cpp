/*
 * Keeps two toggle buttons in step with their stored settings. Both read the setting when enabled,
 * flip it on a press and share one routine for finding the image and choosing the sprite. The
 * music toggle only stores its flag, while the sound toggle also applies it to the listener volume
 * and draws its icon from that volume.
 */
#include "game/menus/sound_buttons.hpp"

#include "game/records/settings_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"

void settingIconButton::showIcon(bool on) {
  if (!image) {
    GameObject* icon = gameObject().findChild("icon");
    // The image found is kept for later calls. A child "icon" takes precedence even if it has no
    // Image, in which case no icon is drawn.
    image = icon ? icon->getComponent<Image>() : getComponent<Image>();
  }
  if (image) image->sprite = on ? iconOn : iconOff;
}

void musicButtonIconBehaviour::onEnable() {
  volumeFlag = SettingsManager::music();
  setIcon();
}

void musicButtonIconBehaviour::setIcon() {
  showIcon(volumeFlag);
}

void musicButtonIconBehaviour::action() {
  volumeFlag = !volumeFlag;
  SettingsManager::setMusic(volumeFlag);
  setIcon();
}

float soundButtonIconBehaviour::volume() const {
  return engine().audio().listenerVolume();
}

void soundButtonIconBehaviour::setVolume(float value) {
  engine().audio().setListenerVolume(value);
}

void soundButtonIconBehaviour::onEnable() {
  volumeFlag = SettingsManager::sound();
  setVolume(volumeFlag ? 1.0f : 0.0f);
  setIcon();
}

// The icon follows the listener volume itself, not the flag.
void soundButtonIconBehaviour::setIcon() {
  showIcon(volume() > 0.0f);
}

void soundButtonIconBehaviour::action() {
  volumeFlag = !volumeFlag;
  // Must come before setIcon, which reads the volume back to pick the sprite.
  setVolume(volumeFlag ? 1.0f : 0.0f);
  SettingsManager::setSound(volumeFlag);
  setIcon();
}

namespace {
// Taking the concrete class as B binds setIcon and action to that class's own versions, as they
// are not virtual in the shared base. The builder is returned so that a caller can add more
// members.
template <class B>
KindBuilder<B> iconButtonKind(ComponentRegistry& registry, const char* name) {
  return registry.kind<B>(name)
      .template field<bool>("volumeFlag", &B::volumeFlag)
      .template field<Sprite>("iconOn", &B::iconOn)
      .template field<Sprite>("iconOff", &B::iconOff)
      .template field<Ref<Image>>("image", &B::image)
      .operation("setIcon", &B::setIcon)
      .operation("action", &B::action);
}
}  // namespace

void register_sound_buttons(ComponentRegistry& registry) {
  iconButtonKind<musicButtonIconBehaviour>(registry, "musicButtonIconBehaviour");
  using S = soundButtonIconBehaviour;
  iconButtonKind<S>(registry, "soundButtonIconBehaviour")
      .property("volume", [](const S& s) { return s.volume(); })
      .operation<float>("setVolume", &S::setVolume);
}
