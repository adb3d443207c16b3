/*
 * Plays the engine's sounds by mapping source ids to OpenAL sources and clip names to OpenAL
 * buffers, both made when first needed. play() joins the two: it finds or makes the source, finds
 * or loads the clip's buffer, attaches it and starts it. OpenAL calls act on the current context,
 * so open() makes one current before an output exists, and Device gives it up only after the
 * destructor has deleted the sources and buffers.
 */
#include "backends/openal/openal_output.hpp"

#include <al.h>
#include <alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "backends/openal/wav_samples.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

namespace {

// Sends stderr to /dev/null while it lives.
class QuietStderr {
 public:
  QuietStderr() {
    // Text still buffered at this point belongs to the real stderr, so it goes out before the
    // switch.
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Flushing before the switch back sends what was buffered meanwhile to /dev/null as well.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

struct OpenAlOutput::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The order matters: a context must not be current when it is destroyed, and a device closes
  // only once its contexts are gone.
  ~Device() {
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

std::shared_ptr<OpenAlOutput> OpenAlOutput::open(ClipFile clipFile) {
  auto d = std::make_unique<Device>();
  {
    // The sound libraries print several lines of their own when no card is found; the one
    // line below says it.
    QuietStderr quiet;
    d->device = alcOpenDevice(nullptr);
  }
  if (d->device) d->context = alcCreateContext(d->device, nullptr);
  // On failure the unique_ptr frees whatever was opened so far, be it the device alone or the
  // context too.
  if (!d->context || !alcMakeContextCurrent(d->context)) {
    Log::info("No sound device found; the game runs without sound");
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not reach it.
  return std::shared_ptr<OpenAlOutput>(new OpenAlOutput(std::move(d), std::move(clipFile)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device, ClipFile clipFile)
    : device_(std::move(device)), clip_file_(std::move(clipFile)) {}

OpenAlOutput::~OpenAlOutput() {
  // Sources go first, because OpenAL refuses to delete a buffer that is still attached to a
  // source.
  for (auto& [id, s] : sources_) {
    alSourceStop(s);
    alDeleteSources(1, &s);
  }
  for (auto& [name, b] : buffers_)
    if (b) alDeleteBuffers(1, &b);
}

// Finds the OpenAL source of an id or makes one. A 0 means the device gave none; it is not stored,
// so the next call tries again.
unsigned OpenAlOutput::source(int sourceId) {
  auto it = sources_.find(sourceId);
  if (it != sources_.end()) return it->second;
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  sources_.emplace(sourceId, s);
  return s;
}

unsigned OpenAlOutput::buffer(const std::string& clip) {
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  ALuint b = 0;
  WavSamples wav;
  std::string error;
  const auto file = clip_file_(clip);
  if (readWavSamples(file, wav, error)) {
    // readWavSamples lets through only 1 or 2 channels and 8 or 16 bits, so two tests cover the
    // four cases: 2 channels at 16 bits give AL_FORMAT_STEREO16.
    const ALenum format = wav.channels == 1
                              ? (wav.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                              : (wav.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    alGenBuffers(1, &b);
    // OpenAL copies the samples, so `wav` may go when this function returns.
    alBufferData(b, format, wav.data.data(), static_cast<ALsizei>(wav.data.size()), wav.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      b = 0;
      Log::error("Audio clip \"" + clip + "\": the sound device refused its samples");
    }
  } else {
    Log::error("Audio clip \"" + clip + "\": " + file.string() + ": " + error);
  }
  buffers_.emplace(clip, b);  // a failed clip is not tried again
  return b;
}

void OpenAlOutput::play(int sourceId, const std::string& clip, bool loop, float fromSeconds) {
  const ALuint s = source(sourceId);
  if (!s) return;
  // OpenAL rejects a new buffer on a source that is playing or paused, so the stop comes first.
  alSourceStop(s);
  const ALuint b = clip.empty() ? 0 : buffer(clip);
  // With an empty or failed clip b is 0, which detaches the previous clip, so a later resume
  // cannot bring it back.
  alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
  if (!b) return;
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(s);
  // On a playing source the offset takes effect at once; 0 or less leaves the clip at its
  // beginning.
  if (fromSeconds > 0.0f) alSourcef(s, AL_SEC_OFFSET, fromSeconds);
}

void OpenAlOutput::pause(int sourceId) {
  if (auto it = sources_.find(sourceId); it != sources_.end()) alSourcePause(it->second);
}

void OpenAlOutput::resume(int sourceId) {
  if (auto it = sources_.find(sourceId); it != sources_.end()) {
    ALint st = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &st);
    // Only a paused source goes on from here: alSourcePlay on a playing one would start it over,
    // and on a finished one would play it again.
    if (st == AL_PAUSED) alSourcePlay(it->second);
  }
}

// A stopped source gives its OpenAL source back: devices have only a few hundred, and scenes
// come and go with their audio sources.
void OpenAlOutput::stop(int sourceId) {
  if (auto it = sources_.find(sourceId); it != sources_.end()) {
    alSourceStop(it->second);
    // The buffer is detached but stays in buffers_ for the next play of the clip. Gain and pitch
    // go with the source, so they have to be set again before that play.
    alSourcei(it->second, AL_BUFFER, 0);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
  }
}

// Volume and pitch come just before a play, so they make the source if need be.
void OpenAlOutput::setVolume(int sourceId, float volume) {
  // NaN and negative volumes become silence: -0.5 gives 0, while 1.5 passes unchanged.
  if (const ALuint s = source(sourceId))
    alSourcef(s, AL_GAIN, std::isnan(volume) ? 0.0f : std::fmax(0.0f, volume));
}

void OpenAlOutput::setPitch(int sourceId, float pitch) {
  // OpenAL takes only positive pitches; 0 and below play as slowly as it allows.
  if (const ALuint s = source(sourceId))
    alSourcef(s, AL_PITCH, std::isnan(pitch) || pitch < 0.01f ? 0.01f : pitch);
}

void OpenAlOutput::setListenerVolume(float volume) {
  alListenerf(AL_GAIN, volume);
}

OpenAlOutput::SourceState OpenAlOutput::state(int sourceId) const {
  auto it = sources_.find(sourceId);
  if (it == sources_.end()) return SourceState::None;
  ALint st = 0;
  alGetSourcei(it->second, AL_SOURCE_STATE, &st);
  switch (st) {
    case AL_PLAYING:
      return SourceState::Playing;
    case AL_PAUSED:
      return SourceState::Paused;
    case AL_STOPPED:
      return SourceState::Stopped;
    // AL_INITIAL lands here: a source that exists, perhaps only through setVolume or setPitch, but
    // has not played yet.
    default:
      return SourceState::Initial;
  }
}

float OpenAlOutput::gain(int sourceId) const {
  auto it = sources_.find(sourceId);
  // -1 stays when the id has no source; setVolume never sets a negative gain, so the two cannot be
  // confused.
  ALfloat v = -1;
  if (it != sources_.end()) alGetSourcef(it->second, AL_GAIN, &v);
  return v;
}

float OpenAlOutput::pitch(int sourceId) const {
  auto it = sources_.find(sourceId);
  ALfloat v = -1;
  if (it != sources_.end()) alGetSourcef(it->second, AL_PITCH, &v);
  return v;
}

float OpenAlOutput::listenerGain() const {
  ALfloat v = -1;
  alGetListenerf(AL_GAIN, &v);
  return v;
}

std::string OpenAlOutput::deviceName() const {
  const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

void installOpenAlOutput(Engine& engine) {
  const EngineConfig& config = engine.config();
  // The callback holds a reference to the configuration, not a copy, so the configuration must
  // outlive the output. A clip named "door" is looked up as sounds/door.wav.
  auto output = OpenAlOutput::open([&config](const std::string& clip) {
    return config.assetFile(std::filesystem::path("sounds") / (clip + ".wav"));
  });
  if (output) engine.audio().setOutput(output);
}
