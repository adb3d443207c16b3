/*
 * Runs a source's play state and passes changes on to the sound output, if one is installed.
 * playing_ stays true during a pause and paused_ marks the difference, while time_ holds the
 * position in seconds. State is changed before the output is called, and reaching the clip's end
 * goes through the same stop as disabling and destruction.
 */
#include "platform/audio/audio_source.hpp"

#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"

namespace {
AudioOutput* outputOf(const AudioSource& s) {
  return s.engine().audio().output();
}
}  // namespace

int AudioSource::nextId() {
  static int next = 1;
  return next++;
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) return;
  if (isPaused()) {
    unPause();
    return;
  }
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  if (AudioOutput* out = outputOf(*this)) {
    out->setVolume(id_, mute ? 0.0f : volume);
    out->setPitch(id_, pitch);
    out->play(id_, clip.name, loop, 0.0f);
  }
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  paused_ = true;
  if (AudioOutput* out = outputOf(*this)) out->pause(id_);
}

void AudioSource::unPause() {
  if (!isPaused()) return;
  paused_ = false;
  if (AudioOutput* out = outputOf(*this)) out->resume(id_);
}

void AudioSource::stop() {
  const bool wasPlaying = playing_;
  playing_ = paused_ = false;
  time_ = 0.0f;
  // onDisable and onDestroy can both come here in turn; the output is told only the first time.
  if (wasPlaying)
    if (AudioOutput* out = outputOf(*this)) out->stop(id_);
}

void AudioSource::setTime(float seconds) {
  time_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  if (!playing_) return;
  const float length = engine().audio().clipDuration(clip.name);
  if (length > 0.0f && time_ >= length) {
    if (!loop) {
      stop();
      return;
    }
    // With a 2 s clip, a looping source set to 5 s goes on from 1 s.
    time_ = std::fmod(time_, length);
  }
  if (AudioOutput* out = outputOf(*this)) {
    out->play(id_, clip.name, loop, time_);
    // play starts the sound at the new position, so a paused source must be paused again.
    if (paused_) out->pause(id_);
  }
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  stop();
}

void AudioSource::advance(float seconds, float clipDuration) {
  if (!isPlaying()) return;
  // A negative or NaN pitch holds the position rather than running it backwards.
  const float rate = pitch > 0.0f ? pitch : 0.0f;
  time_ += seconds * rate;
  if (clipDuration > 0.0f && time_ < clipDuration) return;
  if (!loop) {
    stop();
    return;
  }
  // At length 0 a looping source keeps playing at position 0; a non-looping one has already
  // stopped above.
  time_ = clipDuration > 0.0f ? std::fmod(time_, clipDuration) : 0.0f;
}
