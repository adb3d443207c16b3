#pragma once
// Audio sources' logical state, advanced each frame on unscaled time, clip durations and the
// global listener volume. A device backend installs an AudioOutput to make the sound; without
// one the game is silent and behaves the same.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_system.hpp"

class Engine;
class AudioSource;
struct AudioClip;

// What a sound device does for each source (identified by AudioSource::id()).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(int sourceId, const std::string& clip, bool loop, float fromSeconds) = 0;
  virtual void pause(int sourceId) = 0;
  virtual void resume(int sourceId) = 0;
  virtual void stop(int sourceId) = 0;
  virtual void setVolume(int sourceId, float volume) = 0;
  virtual void setPitch(int sourceId, float pitch) = 0;
  virtual void setListenerVolume(float volume) = 0;
};

// Installed into every engine by installAudioSystem.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  float listenerVolume() const { return listener_volume_; }
  // Clamped to 0..1; NaN becomes 0.
  void setListenerVolume(float v);

  // Every source of the scene, inactive objects included, in hierarchy order.
  std::vector<AudioSource*> allSources() const;

  // Seconds of sound in sounds/NAME.wav (see EngineConfig::assetFile), read from its header once. A
  // missing or unreadable file is logged once and counts as 0.
  float clipDuration(const std::string& clipName);

  void setOutput(std::shared_ptr<AudioOutput> output);
  AudioOutput* output() const { return output_.get(); }

  // Engine only: advances playing sources by the unscaled frame time × pitch, ends non-looping
  // ones at their clip's end and mirrors volume and pitch to the output.
  void update(float unscaledDelta);
  unsigned hooks() const override { return kFrameEnd; }
  void frameEnd() override;

 private:
  Engine& engine_;
  float listener_volume_ = 1.0f;
  std::shared_ptr<AudioOutput> output_;
  std::map<std::string, float> durations_;
  std::vector<AudioSource*> sources_;                  // update's list, kept between frames
  std::uint64_t sources_version_ = ~std::uint64_t{0};  // the hierarchy version it was taken at
};

void installAudioSystem(Engine& engine);

// Seconds of sound in a WAV file; an error text in `error` (and 0) when it cannot be read.
float wavDurationSeconds(const std::filesystem::path& file, std::string& error);
