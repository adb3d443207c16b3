/*
 * Advances the scene's playing sources once per frame and mirrors volume and pitch to an optional
 * output device. frameEnd passes unscaled time to update, which refreshes its source list, finds
 * each playing clip's length and moves the source on. Lengths are cached by clip name, and again
 * on each source to spare the map lookup.
 */
#include "platform/audio/audio.hpp"

#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::setListenerVolume(float v) {
  listener_volume_ = std::isnan(v) ? 0.0f : mathf::clamp01(v);
  if (output_) output_->setListenerVolume(listener_volume_);
}

std::vector<AudioSource*> AudioSystem::allSources() const {
  return engine_.findAll<AudioSource>(true);
}

namespace {
// Clip names come from scene data; only plain names may reach the file system.
bool plainName(const std::string& name) {
  // Rejects "../x" and "a/b", but also a harmless "a..b".
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

float AudioSystem::clipDuration(const std::string& clipName) {
  if (clipName.empty()) return 0.0f;
  auto it = durations_.find(clipName);
  if (it != durations_.end()) return it->second;
  float seconds = 0.0f;
  if (!plainName(clipName)) {
    Log::error("Audio clip \"" + clipName + "\": a clip name may not contain a path");
  } else {
    const auto file =
        engine_.config().assetFile(std::filesystem::path("sounds") / (clipName + ".wav"));
    std::string error;
    seconds = wavDurationSeconds(file, error);
    if (!error.empty())
      Log::error("Audio clip \"" + clipName + "\": " + file.string() + ": " + error +
                 "; it plays as silence of length 0");
  }
  // Failures are stored too, as 0, so a bad clip is not read and logged again every frame.
  durations_.emplace(clipName, seconds);
  return seconds;
}

void AudioSystem::setOutput(std::shared_ptr<AudioOutput> output) {
  output_ = std::move(output);
  // A newly installed device has missed earlier volume changes, so it is given the current one.
  if (output_) output_->setListenerVolume(listener_volume_);
}

// The frame's updateDevices, on unscaled time (sound plays on while the game is paused).
void AudioSystem::frameEnd() {
  update(engine_.clock().unscaledDeltaTime());
}

void installAudioSystem(Engine& engine) {
  auto audio = std::make_shared<AudioSystem>(engine);
  // The reference must be taken before the move below empties the pointer.
  engine.setAudioSystem(*audio);
  engine.addSystem(std::move(audio));
}

void AudioSystem::update(float unscaledDelta) {
  // Every component added or freed moves the hierarchy version, so the list stays right until
  // it moves.
  if (sources_version_ != engine_.hierarchyVersion()) {
    engine_.findAllInto(sources_, true);
    sources_version_ = engine_.hierarchyVersion();
  }
  for (AudioSource* source : sources_) {
    if (!source->isPlaying()) continue;
    AudioSource::KnownDuration& known = source->knownDuration();
    // A source whose clip was swapped no longer matches the remembered name and is looked up
    // again.
    if (!known.known || known.clip != source->clip.name) {
      known.clip = source->clip.name;
      known.seconds = clipDuration(known.clip);
      known.known = true;
    }
    source->advance(unscaledDelta, known.seconds);
    // advance may just have ended the clip, so isPlaying is asked again before touching the
    // device.
    if (output_ && source->isPlaying()) {
      output_->setVolume(source->id(), source->mute ? 0.0f : source->volume);
      output_->setPitch(source->id(), source->pitch);
    }
  }
}
