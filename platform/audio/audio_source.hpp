#pragma once
// A sound player's logical state: playing, paused or stopped, and the play position. It runs on
// unscaled time, so a time-scale-0 pause does not stop it. A device backend mirrors it through
// the AudioSystem's AudioOutput.
#include <string>

#include "platform/core/component.hpp"
#include "platform/scene/asset_refs.hpp"

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  // Starts the clip from the beginning, or resumes it when paused. Ignored on an inactive
  // object or a disabled source.
  void play();
  void pause();
  void unPause();
  void stop();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  // Moves the play position (negative or not finite: the start); a playing or paused source's
  // sound goes on from there. Past the clip's end a looping source wraps round and another one
  // stops.
  void setTime(float seconds);
  int id() const { return id_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // AudioSystem only: advances the play position; a non-looping clip stops at its end.
  void advance(float seconds, float clipDuration);
  // AudioSystem only: the clip whose duration was looked up last for this source, and that
  // duration, so that a frame does not look the same name up again.
  struct KnownDuration {
    bool known = false;
    std::string clip;
    float seconds = 0.0f;
  };
  KnownDuration& knownDuration() { return known_duration_; }

 private:
  int id_ = nextId();
  static int nextId();
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  KnownDuration known_duration_;
};
