#include "game/menus/music_behaviour.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/records/settings_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"

namespace {

// Where the music was last heard, so that the next scene's player of the same clip goes on from
// there instead of starting the tune again at every change of screen.
struct MusicWhereLeft {
  std::string clip;
  double seconds = 0.0;  // position in the clip
  double at = 0.0;       // unscaled time it was read
};

MusicWhereLeft& whereLeft(Engine& engine) {
  if (auto* kept = engine.services().get<MusicWhereLeft>()) return *kept;
  return engine.services().install(std::make_shared<MusicWhereLeft>());
}

// The time of the audio's last advance: sources move at the end of each frame, after the steps.
double audioNow(Engine& engine) {
  return engine.clock().unscaledTimeSinceStart() - engine.clock().unscaledDeltaTime();
}

}  // namespace

void MusicBehaviour::awake() {
  aSource = getComponent<AudioSource>();
  music_on_ = SettingsManager::music();  // a first read stores "on": take the stamp after it
  seen_stamp_ = engine().prefs().changeStamp();
  setActive(music_on_);
  if (aSource) resumeWhereLeft();
}

// The stored setting, read again only when the store changed since the last read (a write here
// or another game's on the same file): a read goes to the file, asking whether it changed does not.
bool MusicBehaviour::musicSetting() {
  if (const std::uint64_t stamp = engine().prefs().changeStamp(); stamp != seen_stamp_) {
    seen_stamp_ = stamp;
    music_on_ = SettingsManager::music();
  }
  return music_on_;
}

void MusicBehaviour::fixedUpdate() {
  setActive(musicSetting());
  if (const AudioSource* source = aSource.get(); source && source->isPlaying()) {
    MusicWhereLeft& left = whereLeft(engine());
    if (left.clip != source->clip.name) left.clip = source->clip.name;
    left.seconds = source->time();
    left.at = audioNow(engine());
  }
}

void MusicBehaviour::setActive(bool value) {
  AudioSource* source = aSource.get();
  if (!source) return;
  if (!value) {
    source->stop();
    whereLeft(engine()).clip.clear();  // switched off: it starts afresh when switched on
  } else if (!source->isPlaying()) {
    source->play();
  }
}

void MusicBehaviour::resumeWhereLeft() {
  const MusicWhereLeft& left = whereLeft(engine());
  if (!aSource->isPlaying() || !aSource->loop || left.clip.empty() ||
      left.clip != aSource->clip.name)
    return;
  const float length = engine().audio().clipDuration(left.clip);
  if (!(length > 0.0f)) return;
  // The tune kept time while no scene played it (a loading screen, a pause).
  const double rate = aSource->pitch > 0.0f ? aSource->pitch : 0.0f;
  const double elapsed = std::max(0.0, audioNow(engine()) - left.at) * rate;
  const double position = std::fmod(left.seconds + elapsed, double{length});
  aSource->setTime(static_cast<float>(position));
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
