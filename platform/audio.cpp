/*
 * Stores the listener volume exactly as given and takes shared ownership of the output without
 * passing the volume on to it; the source list is asked of the engine on each call.
 */
#include "platform/audio.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;
void AudioSystem::setListenerVolume(float v) {
  listener_volume_ = v;
}
std::vector<AudioSource*> AudioSystem::allSources() const {
  return engine_.findAll<AudioSource>(true);
}
float AudioSystem::clipDuration(const std::string&) {
  return 0.0f;
}
void AudioSystem::setOutput(std::shared_ptr<AudioOutput> o) {
  output_ = std::move(o);
}
void AudioSystem::update(float) {}
float wavDurationSeconds(const std::filesystem::path&, std::string&) {
  return 0.0f;
}
