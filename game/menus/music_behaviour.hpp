#pragma once
// The background music: one audio source that follows the stored music setting at creation and
// at every physics step, started when the setting is on and it is not playing (never
// restarted), stopped while it is off. The setting is read from the store at creation and
// whenever the store's change stamp moved (a write by this game, or a commit by another game on
// the same store file), so a switch in another process is followed at the next step. A new scene's
// music that plays the clip the last one played goes on from where that one was, in time, so a
// change of screen does not restart it; within a scene a stopped tune starts again from the
// beginning, and switching the music off forgets where it was.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class AudioSource;
class ComponentRegistry;

// How the on/off settings are stored (see SettingsManager).
enum class MusicStates { not_initialized = 0, music_off = 1, music_on = 2 };

class MusicBehaviour : public Component {
 public:
  Ref<AudioSource> aSource;

  void awake() override;
  void fixedUpdate() override;

  void setActive(bool value);

 private:
  void resumeWhereLeft();
  bool musicSetting();

  bool music_on_ = true;
  std::uint64_t seen_stamp_ = 0;  // the store's change stamp at the last read
};

void register_music(ComponentRegistry& registry);
