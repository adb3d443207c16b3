/*
 * Keeps the music in step with the stored setting by polling it on awake and on each physics step.
 * A change made at time scale 0 is therefore heard only once steps resume.
 */
#include "menus/music_behaviour.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/scene/registry.hpp"
#include "records/settings_manager.hpp"

void MusicBehaviour::awake() {
  aSource = getComponent<AudioSource>();
  setActive(SettingsManager::music());
}

void MusicBehaviour::fixedUpdate() {
  setActive(SettingsManager::music());
}

void MusicBehaviour::setActive(bool value) {
  if (!aSource) return;
  // Runs every step, so play() is called only when the source is not playing; otherwise the clip
  // would keep restarting. A paused source resumes on the next step while music is on.
  if (!value)
    aSource->stop();
  else if (!aSource->isPlaying())
    aSource->play();
}

void register_music(ComponentRegistry& registry) {
  registry.enumeration<MusicStates>("MusicStates",
                                    {{"not_initialized", MusicStates::not_initialized},
                                     {"music_off", MusicStates::music_off},
                                     {"music_on", MusicStates::music_on}});
  registry.kind<MusicBehaviour>("MusicBehaviour")
      .property("aSource",
                [](const MusicBehaviour& m) {
                  return m.aSource ? m.aSource->gameObject().path() : std::string();
                })
      .property("playing",
                [](const MusicBehaviour& m) { return m.aSource && m.aSource->isPlaying(); })
      .operation<bool>("setActive", &MusicBehaviour::setActive);
}
