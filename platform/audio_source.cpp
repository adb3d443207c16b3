/*
 * Hands out source ids counting up from 1; the playback calls and component hooks do nothing.
 */
#include "platform/audio_source.hpp"
int AudioSource::nextId() {
  static int next = 1;
  return next++;
}
void AudioSource::play() {}
void AudioSource::pause() {}
void AudioSource::unPause() {}
void AudioSource::stop() {}
void AudioSource::onEnable() {}
void AudioSource::onDisable() {}
void AudioSource::onDestroy() {}
void AudioSource::advance(float, float) {}
