// Audio sources' state machine on unscaled time, clip lengths from WAV headers, the listener
// volume and what a sound device is told.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/platform_components.hpp"
#include "platform/scene/registry.hpp"
#include "platform/util/log.hpp"

namespace fs = std::filesystem;

namespace {

// Appends the lowest byte first, the order WAV files use, whatever the byte order of the machine:
// 16 becomes 10 00 00 00 in hex.
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// Describes a WAV file to build, sound or damaged. The tests name just the fields they change, and
// such initialisers must follow the order of declaration here, so moving a field can stop them
// from compiling. The defaults give 8000 samples of 2 bytes, 16000 bytes a second.
struct WavLayout {
  std::uint32_t sampleRate = 8000;
  std::uint16_t channels = 1;
  std::uint16_t bits = 16;
  std::uint32_t dataBytes = 16000;      // one second at the defaults
  std::uint32_t declaredDataBytes = 0;  // what the header claims; 0 = the real size
  // Goes in as it stands, so it must bring its own chunk name, size and padding byte.
  std::string extraChunkBeforeData{};   // e.g. a LIST chunk of odd size
  bool formatFirst = true;
};

// Builds the format and data chunks separately, so they can be written in either order, then wraps
// them in the RIFF header. With the defaults the header takes 12 bytes, the format chunk 24 and
// the data chunk 8 plus the samples.
std::string wavBytes(const WavLayout& s) {
  std::string fmt = "fmt ";
  put32(fmt, 16);
  put16(fmt, 1);  // PCM
  put16(fmt, s.channels);
  put32(fmt, s.sampleRate);
  // Bytes per second, the figure that turns a data size into a length: 44100 samples, 2 channels
  // and 16 bits give 176400.
  put32(fmt, s.sampleRate * s.channels * s.bits / 8);
  put16(fmt, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  put16(fmt, s.bits);
  std::string data = "data";
  // The claimed size may differ from the bytes that follow, which is how a header left unfinished
  // by a streaming writer is imitated.
  put32(data, s.declaredDataBytes ? s.declaredDataBytes : s.dataBytes);
  data.append(s.dataBytes, '\0');
  std::string body = "WAVE";
  body += s.formatFirst ? fmt + s.extraChunkBeforeData + data : data + fmt;
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8 bytes: with the defaults it is 16036 in a file of 16044
  // bytes.
  put32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

// Gives each test its own asset folder with two clips and an engine that reads them. The process
// id and test name in the folder keep tests that run at the same time apart. The registry is
// declared before the engine, so it outlives the engine that was built on it.
struct AudioWorld : ::testing::Test {
  fs::path assets =
      fs::temp_directory_path() / ("parking_audio_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ComponentRegistry registry;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    fs::create_directories(assets / "sounds");
    writeClip("beep", wavBytes({}));  // 1 s
    writeClip("hum",
              wavBytes({.sampleRate = 44100, .channels = 2, .dataBytes = 44100 * 4 / 2}));  // 0.5 s
    // The component kinds are registered before the engine is built on the registry, so it starts
    // with them in place.
    registerPlatformComponents(registry);
    EngineConfig config;
    config.assetDir = assets;
    engine = std::make_unique<Engine>(registry, config);
  }
  void TearDown() override {
    // The engine goes first, so nothing still uses the clips when their folder is deleted.
    engine.reset();
    fs::remove_all(assets);
  }
  void writeClip(const std::string& name, const std::string& bytes) {
    std::ofstream(assets / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
  }
  AudioSource& source(const std::string& clip, bool loop = false) {
    AudioSource& s = engine->createObject("source_" + clip).addComponent<AudioSource>();
    s.clip.name = clip;
    s.loop = loop;
    return s;
  }
  // The default step of a quarter second is exact in binary, so four frames make exactly the one
  // second of the beep clip.
  void frames(int count, float seconds = 0.25f) {
    for (int i = 0; i < count; ++i)
      engine->runFrame(seconds);
  }
};

TEST_F(AudioWorld, PlayPauseUnPauseStop) {
  AudioSource& s = source("beep");
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_NEAR(s.time(), 0.25f, 1e-6f);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Half a second passes here without moving the source.
  frames(2);
  EXPECT_NEAR(s.time(), 0.25f, 1e-6f);  // a paused source holds its place
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_NEAR(s.time(), 0.5f, 1e-6f);
  s.pause();
  s.play();  // play on a paused source resumes it
  EXPECT_NEAR(s.time(), 0.5f, 1e-6f);
  EXPECT_TRUE(s.isPlaying());
  // Play depends on the state: it resumes a paused source at its place, 0.5 s above, but takes a
  // playing one back to zero.
  s.play();  // play on a playing source starts it over
  EXPECT_EQ(s.time(), 0.0f);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.isPaused());
  s.unPause();  // nothing to resume
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioWorld, NonLoopingEndsAtTheClipLengthLoopingGoesOn) {
  AudioSource& once = source("beep");
  AudioSource& looped = source("beep", true);
  once.play();
  looped.play();
  frames(3);
  EXPECT_TRUE(once.isPlaying());
  frames(1);  // 1.0 s: the end of the clip
  EXPECT_FALSE(once.isPlaying());
  // Reaching the end also resets the position, so the next play starts from the beginning.
  EXPECT_EQ(once.time(), 0.0f);
  frames(1);
  EXPECT_TRUE(looped.isPlaying());
  // Five frames make 1.25 s, and the loop takes off one clip length of 1 s, which leaves 0.25 s.
  EXPECT_NEAR(looped.time(), 0.25f, 1e-5f);

  // A clip swapped while the source plays: the source runs to the new clip's end.
  once.play();
  frames(1);
  // The source is 0.25 s in, and the next frame brings it to 0.5 s, the end of the new clip. A
  // length remembered from the start of play would have let it run to 1 s.
  once.clip.name = "hum";  // 0.5 s
  frames(1);
  EXPECT_FALSE(once.isPlaying());
  once.play();
  // The other way round: after 0.75 s the source has passed the end of the clip it started with,
  // but not that of the one it has now.
  once.clip.name = "beep";
  frames(3);
  EXPECT_TRUE(once.isPlaying());
}

// The update keeps its list of sources between frames: sources made or freed after frames have
// run are followed from the next frame on.
TEST_F(AudioWorld, SourcesMadeAndFreedBetweenFramesAreFollowed) {
  AudioSource& first = source("beep");
  first.play();
  frames(1);
  AudioSource& later = source("hum");
  later.play();
  frames(1);
  EXPECT_NEAR(later.time(), 0.25f, 1e-6f);
  // Freed while it may still be playing, so a list kept from the last frame would hold a dead
  // source if it were not brought up to date.
  engine->destroy(first.gameObject());
  // The new source hangs below another object, which shows that the search for sources goes down
  // into children.
  AudioSource& onAChild =
      engine->createObject("child", &later.gameObject()).addComponent<AudioSource>();
  onAChild.clip.name = "beep";
  onAChild.play();
  frames(1);
  EXPECT_FALSE(later.isPlaying());  // 0.5 s: the end of its clip
  EXPECT_NEAR(onAChild.time(), 0.25f, 1e-6f);
}

TEST_F(AudioWorld, PitchScalesTheClockAndTimeScaleDoesNot) {
  AudioSource& fast = source("beep");
  // At double pitch a frame of 0.25 s moves the position by 0.5 s, so the clip of 1 s is over
  // after two frames.
  fast.pitch = 2.0f;
  fast.play();
  engine->clock().setTimeScale(0.0f);  // the game's pause does not stop sound
  frames(1);
  EXPECT_NEAR(fast.time(), 0.5f, 1e-6f);
  frames(1);
  EXPECT_FALSE(fast.isPlaying());
  // The time scale is still zero here. The file holds 88200 bytes at 176400 bytes a second; a
  // reader that ignored the second channel would make it 1 s and the last check would fail.
  AudioSource& stereo = source("hum");  // 44.1 kHz stereo, 0.5 s
  stereo.play();
  frames(1);
  EXPECT_TRUE(stereo.isPlaying());
  frames(1);
  EXPECT_FALSE(stereo.isPlaying());
}

TEST_F(AudioWorld, MissingClipIsLoggedOnceAndEndsAtOnce) {
  LogCapture log;
  AudioSource& a = source("nowhere");
  AudioSource& b = source("nowhere");
  // Three sources ask for the same missing clip, yet one error is logged, so the failed lookup is
  // remembered. The clip counts as having no length: the plain sources end in the first frame,
  // while the looping one stays playing.
  AudioSource& looped = source("nowhere", true);
  a.play();
  b.play();
  looped.play();
  frames(1);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FALSE(b.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("nowhere"), std::string::npos);
  EXPECT_NE(log.errors()[0].find("cannot be opened"), std::string::npos);
}

TEST_F(AudioWorld, ClipNamesCannotLeaveTheSoundsFolder) {
  // The file really exists, one level above the sounds folder, so the name is what gets it
  // refused. It still lies inside the test's asset folder and is removed with it.
  writeClip("../outside", wavBytes({}));
  LogCapture log;
  EXPECT_EQ(engine->audio().clipDuration("../outside"), 0.0f);
  EXPECT_EQ(engine->audio().clipDuration("sub/beep"), 0.0f);
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(AudioWorld, InactiveSourcesAreListedButDoNotPlay) {
  AudioSource& music = source("beep");
  GameObject& hidden = engine->createObject("hidden");
  AudioSource& sfx = engine->createObject("sfx", &hidden).addComponent<AudioSource>();
  // The source's own object stays active; it is the inactive parent that silences it.
  hidden.setActive(false);
  // The list covers inactive sources too, so code that changes settings on the whole list also
  // reaches those that are hidden for now.
  const auto all = engine->audio().allSources();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &music);
  EXPECT_EQ(all[1], &sfx);
  sfx.play();
  EXPECT_FALSE(sfx.isPlaying());
  // Deactivating a playing source stops it.
  music.play();
  music.gameObject().setActive(false);
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioWorld, PlayOnAwakeStartsWhenEnabled) {
  GameObject& o = engine->createObject("ambience");
  // The object is inactive while the source is added and set up. On an active object the source
  // would be enabled before it had a clip or the flag.
  o.setActive(false);
  AudioSource& s = o.addComponent<AudioSource>();
  s.clip.name = "beep";
  s.playOnAwake = true;
  EXPECT_FALSE(s.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioWorld, ListenerVolumeIsClamped) {
  AudioSystem& audio = engine->audio();
  // Not a number compares false with everything, so a plain clamp could pass it on to the sound
  // device. It must come out as silence.
  const struct {
    float set, expected;
  } cases[] = {
      {0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    audio.setListenerVolume(c.set);
    EXPECT_EQ(audio.listenerVolume(), c.expected) << c.set;
  }
}

// A sound device stand-in that records what it is told.
struct RecordingOutput : AudioOutput {
  std::vector<std::string> calls;
  // Starts outside the range of valid volumes, so a device that was told nothing cannot pass for
  // one that was set to 0.
  float listener = -1.0f;
  float lastVolume = -1.0f;
  // The start position is noted just when it is above zero, so a plain "play beep" in the list
  // means from the beginning.
  void play(int, const std::string& clip, bool loop, float from) override {
    calls.push_back("play " + clip + (loop ? " loop" : "") +
                    (from > 0.0f ? " from " + std::to_string(from) : ""));
  }
  void pause(int) override { calls.push_back("pause"); }
  void resume(int) override { calls.push_back("resume"); }
  void stop(int) override { calls.push_back("stop"); }
  // Volume is kept apart from the list of calls, so repeated updates do not disturb the order the
  // tests compare.
  void setVolume(int, float v) override { lastVolume = v; }
  void setPitch(int, float) override {}
  void setListenerVolume(float v) override { listener = v; }
};

TEST_F(AudioWorld, TheOutputMirrorsTheSources) {
  auto out = std::make_shared<RecordingOutput>();
  // Set before the device is attached, so the check below shows that a new device is told the
  // current volume at once.
  engine->audio().setListenerVolume(0.25f);
  engine->audio().setOutput(out);
  EXPECT_EQ(out->listener, 0.25f);
  AudioSource& s = source("beep");
  s.play();
  s.pause();
  // Play on a paused source reaches the device as a resume and not as a second play, which would
  // start the sound over.
  s.play();
  s.volume = 0.75f;
  // A changed volume is passed on when a frame runs, not at the moment the field is written.
  frames(1);
  EXPECT_EQ(out->lastVolume, 0.75f);
  // With the frame above this makes 1 s, and the natural end sends the device a stop just as a
  // direct call would.
  frames(3);  // ends
  EXPECT_EQ(out->calls, (std::vector<std::string>{"play beep", "pause", "resume", "stop"}));
  engine->audio().setListenerVolume(0.0f);
  EXPECT_EQ(out->listener, 0.0f);
}

TEST_F(AudioWorld, MovingThePlayPositionTakesTheSoundAlong) {
  auto out = std::make_shared<RecordingOutput>();
  engine->audio().setOutput(out);
  AudioSource& s = source("beep");
  s.setTime(0.25f);  // stopped: nothing to move
  EXPECT_EQ(s.time(), 0.25f);
  // The position set while stopped is not used: play starts from the beginning, and the first
  // recorded call has no start time.
  s.play();
  s.setTime(0.125f);
  EXPECT_EQ(s.time(), 0.125f);
  s.pause();
  s.setTime(-1.0f);  // before the start: the start, and still paused
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_TRUE(s.isPaused());
  // The device has no call for moving within a clip, so a move is a new play from the new
  // position. On a paused source a pause must follow at once, or the sound would be heard while
  // the source counts as paused.
  EXPECT_EQ(out->calls, (std::vector<std::string>{"play beep", "play beep from 0.125000", "pause",
                                                  "play beep", "pause"}));

  // Past the end a looping clip wraps round, another one stops; infinity is the start.
  const float length = engine->audio().clipDuration("beep");
  ASSERT_GT(length, 0.0f);
  s.loop = true;
  s.setTime(length + 0.01f);
  EXPECT_NEAR(s.time(), 0.01f, 1e-4f);
  // Infinity has no remainder after division by the clip length, so wrapping it would give a
  // position that is not a number.
  s.setTime(std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.time(), 0.0f);
  s.loop = false;
  s.setTime(length);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioWorld, TheSceneOperationsDriveTheSource) {
  AudioSource& s = source("beep");
  const ComponentKind* kind = registry.find("AudioSource");
  // The operations are found by name and called with an empty argument list; the test checks that
  // they act on the source passed in.
  ASSERT_NE(kind, nullptr);
  kind->operationsNamed("play")[0]->invoke(s, {});
  EXPECT_TRUE(s.isPlaying());
  kind->operationsNamed("stop")[0]->invoke(s, {});
  EXPECT_FALSE(s.isPlaying());
}

// ---- WAV headers ----

TEST_F(AudioWorld, WavLengthsFromTheHeader) {
  std::string list = "LIST";
  // RIFF chunks start at even offsets, and the padding byte is not part of the stated size. A
  // reader that skipped just the 3 bytes given here would look for the next chunk one byte too
  // early.
  put32(list, 3);
  list += "abc";
  list.push_back('\0');  // padding to an even size
  // The eight-bit case has 4000 bytes at 8000 bytes a second, so 0.5 s. The empty one gives zero
  // without an error, so a zero length alone does not mean a broken file.
  const struct {
    const char* name;
    WavLayout layout;
    float seconds;
  } cases[] = {
      {"plain", {}, 1.0f},
      {"oddchunk", {.extraChunkBeforeData = list}, 1.0f},
      {"streamed", {.declaredDataBytes = 0xFFFFFFFFu}, 1.0f},  // size unset: the rest of the file
      {"empty", {.dataBytes = 0}, 0.0f},
      {"eightbit", {.bits = 8, .dataBytes = 4000}, 0.5f},
  };
  for (const auto& c : cases) {
    writeClip(c.name, wavBytes(c.layout));
    std::string error;
    EXPECT_NEAR(wavDurationSeconds(assets / "sounds" / (std::string(c.name) + ".wav"), error),
                c.seconds, 1e-6f)
        << c.name;
    EXPECT_EQ(error, "") << c.name;
  }
}

TEST_F(AudioWorld, BrokenWavFilesGiveAReason) {
  const std::string good = wavBytes({});
  // The cuts follow the layout of the good file. At 8 bytes the WAVE mark is missing, 12 leave
  // just the header, 24 leave 4 of the 16 bytes the format chunk promises, and 36 end right before
  // the data chunk.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"text", "hello, not a sound", "not a RIFF WAVE file"},
      {"short", good.substr(0, 8), "not a RIFF WAVE file"},
      {"nofmt", good.substr(0, 12), "there is no format chunk"},
      {"cutfmt", good.substr(0, 24), "the format chunk is too short"},
      {"datafirst", wavBytes({.formatFirst = false}),
       "the data chunk comes before the format chunk"},
      {"nodata", good.substr(0, 36), "there is no data chunk"},
  };
  for (const auto& c : cases) {
    writeClip(c.name, c.bytes);
    std::string error;
    // Failure is a length of zero together with a reason, so a caller has to look at the text to
    // tell it from an empty clip.
    EXPECT_EQ(wavDurationSeconds(assets / "sounds" / (std::string(c.name) + ".wav"), error), 0.0f)
        << c.name;
    EXPECT_EQ(error, c.reason) << c.name;
  }
}

}  // namespace
