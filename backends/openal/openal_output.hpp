#pragma once
// The sound device on OpenAL Soft: one OpenAL source per AudioSource, buffers per clip, loaded
// from the clip's WAV file on first play.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio.hpp"

class Engine;

class OpenAlOutput : public AudioOutput {
 public:
  using ClipFile = std::function<std::filesystem::path(const std::string& clip)>;
  enum class SourceState { None, Initial, Playing, Paused, Stopped };

  // Null (after one log line) when there is no sound device; the game then runs silent.
  static std::shared_ptr<OpenAlOutput> open(ClipFile clipFile);
  ~OpenAlOutput() override;

  void play(int sourceId, const std::string& clip, bool loop, float fromSeconds) override;
  void pause(int sourceId) override;
  void resume(int sourceId) override;
  void stop(int sourceId) override;
  void setVolume(int sourceId, float volume) override;
  void setPitch(int sourceId, float pitch) override;
  void setListenerVolume(float volume) override;

  // What the device says about a source, for diagnostics and tests (None once stopped: a
  // stopped source's OpenAL source is given back).
  SourceState state(int sourceId) const;
  float gain(int sourceId) const;
  float pitch(int sourceId) const;
  float listenerGain() const;
  std::string deviceName() const;
  std::size_t sourceCount() const { return sources_.size(); }

 private:
  struct Device;
  explicit OpenAlOutput(std::unique_ptr<Device> device, ClipFile clipFile);
  unsigned source(int sourceId);
  unsigned buffer(const std::string& clip);  // 0 when the clip cannot be loaded

  std::unique_ptr<Device> device_;
  ClipFile clip_file_;
  std::map<int, unsigned> sources_;
  std::map<std::string, unsigned> buffers_;
};

// Gives the engine's audio system an OpenAL device when there is one.
void installOpenAlOutput(Engine& engine);
