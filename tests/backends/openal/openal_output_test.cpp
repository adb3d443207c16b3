// Audio sources through OpenAL Soft's null device: what the device plays follows the sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/runners/runtime.hpp"
#include "backends/openal/openal_output.hpp"
#include "backends/openal/wav_samples.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

namespace {

using State = OpenAlOutput::SourceState;

// Drives AudioSource components against a real OpenAlOutput and reads the result back from the
// device side. Each test gets a fresh engine; out is borrowed from that engine's audio system, so
// it must not be used after the engine is gone. Tests act on a source, then ask out about it by
// the source's id. Play, pause and stop are expected to show at once, while later volume, pitch
// and mute changes are checked after a runFrame. The WAV reader test at the end needs no device
// and skips the fixture.
struct NullDevice : ::testing::Test {
  std::unique_ptr<Engine> engine;
  OpenAlOutput* out = nullptr;

  void SetUp() override {
    // The null backend mixes into nothing, so tests need no sound card.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    engine = std::make_unique<Engine>(gameRegistry());
    // OpenAL Soft reads the driver variable when it initialises, so the output has to be installed
    // after the setenv above.
    installOpenAlOutput(*engine);
    out = dynamic_cast<OpenAlOutput*>(engine->audio().output());
    // A skip in SetUp keeps the test body from running, which is why the tests use out without a
    // null check.
    if (!out) GTEST_SKIP() << "OpenAL Soft has no null device here";
  }
  // The engine keeps the object and its component; the caller only gets a reference. Calling this
  // twice with one clip makes two objects of the same name.
  AudioSource& source(const std::string& clip) {
    AudioSource& s = engine->createObject("src_" + clip).addComponent<AudioSource>();
    s.clip.name = clip;
    return s;
  }
};

TEST_F(NullDevice, SourceStatesFollowPlayPauseStop) {
  AudioSource& s = source("engine_loop");
  s.loop = true;
  EXPECT_EQ(out->state(s.id()), State::None);
  s.play();
  EXPECT_EQ(out->state(s.id()), State::Playing);
  s.pause();
  EXPECT_EQ(out->state(s.id()), State::Paused);
  s.unPause();
  EXPECT_EQ(out->state(s.id()), State::Playing);
  s.stop();
  EXPECT_EQ(out->state(s.id()), State::None) << "stopped, and its device source given back";
  s.play();
  EXPECT_EQ(out->state(s.id()), State::Playing);
  s.gameObject().setActive(false);  // a source on an inactive object stops
  EXPECT_NE(out->state(s.id()), State::Playing);
}

TEST_F(NullDevice, ManySourcesOverTimeDoNotRunTheDeviceOut) {
  // More than a device's few hundred sources, as many scene loads would make.
  for (int i = 0; i < 600; ++i) {
    AudioSource& s = source("gear_click");
    s.play();
    ASSERT_EQ(out->state(s.id()), State::Playing) << "source " << i;
    // Destroyed while still playing, without a stop: destruction alone has to give the device
    // source back, and no frame runs before the count below.
    engine->destroy(s.gameObject());
  }
  EXPECT_EQ(out->sourceCount(), 0u);
}

TEST_F(NullDevice, VolumePitchAndListenerReachTheDevice) {
  AudioSource& s = source("engine_loop");
  s.loop = true;
  s.volume = 0.4f;
  s.pitch = 0.6f;
  s.play();
  EXPECT_FLOAT_EQ(out->gain(s.id()), 0.4f) << "set with the play, not a frame later";
  EXPECT_FLOAT_EQ(out->pitch(s.id()), 0.6f);
  // The engine sound's pitch changes every step; the device follows each frame.
  for (float pitch : {0.8f, 1.3f, 2.0f}) {
    s.pitch = pitch;
    // Gives 0.2, 0.325 and 0.5, so gain and pitch differ in every pass and swapping them would
    // fail.
    s.volume = pitch / 4.0f;
    engine->runFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(out->pitch(s.id()), pitch);
    EXPECT_FLOAT_EQ(out->gain(s.id()), pitch / 4.0f);
  }
  // The volume is still 0.5 from the last pass, so the zero gain can only come from the mute.
  s.mute = true;
  engine->runFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(out->gain(s.id()), 0.0f);
  s.pitch = 0.0f;  // the device needs a positive pitch
  engine->runFrame(1.0f / 60.0f);
  EXPECT_GT(out->pitch(s.id()), 0.0f);
  engine->audio().setListenerVolume(0.25f);
  EXPECT_FLOAT_EQ(out->listenerGain(), 0.25f);
}

TEST_F(NullDevice, AMissingClipIsLoggedAndPlaysNothing) {
  // Has to exist before the play, or the message about the clip would not be captured.
  LogCapture log;
  AudioSource& s = source("no_such_clip");
  s.play();
  EXPECT_NE(out->state(s.id()), State::Playing);
  bool said = false;
  for (const auto& line : log.lines())
    said = said || line.text.find("no_such_clip") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST(WavSamples, ReadsTheGeneratedClipsAndRefusesOthers) {
  WavSamples w;
  std::string error;
  ASSERT_TRUE(readWavSamples(
      std::filesystem::path(PARKING_GENERATED_ASSET_DIR) / "sounds" / "gear_click.wav", w, error))
      << error;
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bitsPerSample, 16);
  EXPECT_EQ(w.sampleRate, 22050);
  // 16-bit mono takes two bytes a sample, so an odd size would mean a cut sample.
  EXPECT_EQ(w.data.size() % 2, 0u);
  EXPECT_FALSE(
      readWavSamples(std::filesystem::path(PARKING_ASSET_DIR) / "scenes" / "demo.json", w, error));
  EXPECT_EQ(error, "not a RIFF WAVE file");
}

}  // namespace
