// The music player following the stored setting at each physics step, and the music and sound
// toggles with their icons, on a real store that outlives a restart of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/menus/music_behaviour.hpp"
#include "game/menus/sound_buttons.hpp"
#include "game/records/settings_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "tests/support/menu_world.hpp"

namespace {

// Past the interval at which the store looks for other connections' commits.
constexpr std::chrono::milliseconds kStoreLooksAgain{150};

constexpr const char* kMusicScene = R"({"name": "music", "components": [
    {"kind": "AudioSource", "clip": "engine_loop", "loop": true},
    {"kind": "MusicBehaviour"}]},
  {"name": "musicButton", "components": [{"kind": "musicButtonIconBehaviour",
    "iconOn": "note_on", "iconOff": "note_off"}],
    "children": [{"name": "icon", "components": [{"kind": "Image"}]}]},
  {"name": "soundButton", "components": [{"kind": "Image"},
    {"kind": "soundButtonIconBehaviour", "iconOn": "speaker_on", "iconOff": "speaker_off"}]})";

class MusicAndSound : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start() {
    w.open();
    w.scene("menu", kMusicScene);
    ASSERT_TRUE(w.load("menu"));
  }
  AudioSource& music() { return w.component<AudioSource>("music"); }
  std::string musicIcon() {
    return w.find("musicButton")->findChild("icon")->getComponent<Image>()->sprite.name;
  }
  std::string soundIcon() { return w.component<Image>("soundButton").sprite.name; }
  float listener() { return w.engine->audio().listenerVolume(); }
  // One frame of exactly one physics step.
  void step() { w.frames(1, 0.02f); }

  MenuWorld w;
};

TEST_F(MusicAndSound, NothingStoredMeansMusicAndSoundOn) {
  EXPECT_TRUE(music().isPlaying()) << "started at creation";
  EXPECT_EQ(w.engine->prefs().getInt("music"), 2);
  EXPECT_EQ(musicIcon(), "note_on");
  EXPECT_EQ(soundIcon(), "speaker_on");
  EXPECT_EQ(listener(), 1.0f);
}

TEST_F(MusicAndSound, MusicOffStopsAtTheNextStepAndStaysOffAfterARestart) {
  step();
  w.component<musicButtonIconBehaviour>("musicButton").action();
  EXPECT_EQ(musicIcon(), "note_off");
  EXPECT_TRUE(music().isPlaying()) << "the button leaves the player alone";
  step();
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(w.engine->prefs().getInt("music"), 1);

  start();
  step();
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(musicIcon(), "note_off");
  w.component<musicButtonIconBehaviour>("musicButton").action();
  step();
  EXPECT_TRUE(music().isPlaying());
}

// Another game on the same store file (a second connection stands in for it) switches the music
// off and on again: this game's music follows each switch at its next step once the store has
// looked for other games' commits again (every 100 ms), in the same scene.
TEST_F(MusicAndSound, ASwitchByAnotherGameOnTheStoreIsFollowedAtTheNextStep) {
  step();
  ASSERT_TRUE(music().isPlaying());
  auto other = openSqlitePreferenceBackend(w.folder.path() / "store.sqlite");
  ASSERT_TRUE(other->write("music", std::int32_t{1}));
  std::this_thread::sleep_for(kStoreLooksAgain);
  step();
  EXPECT_FALSE(music().isPlaying());
  ASSERT_TRUE(other->write("music", std::int32_t{2}));
  std::this_thread::sleep_for(kStoreLooksAgain);
  step();
  EXPECT_TRUE(music().isPlaying());
}

// The store's stamp stands still while nobody writes, so the music does not read the file at
// every step; a write by this game or by another connection moves it.
TEST_F(MusicAndSound, TheStoresChangeStampMovesOnlyWithAWrite) {
  step();
  PreferenceStore& prefs = w.engine->prefs();
  const std::uint64_t still = prefs.changeStamp();
  for (int i = 0; i < 5; ++i)
    step();
  EXPECT_EQ(prefs.changeStamp(), still);
  prefs.setInt("unrelated", 3);
  const std::uint64_t afterOwn = prefs.changeStamp();
  EXPECT_NE(afterOwn, still);
  auto other = openSqlitePreferenceBackend(w.folder.path() / "store.sqlite");
  ASSERT_TRUE(other->write("unrelated", std::int32_t{4}));
  std::this_thread::sleep_for(kStoreLooksAgain);
  EXPECT_NE(prefs.changeStamp(), afterOwn);
}

TEST_F(MusicAndSound, TwoPressesInOneStepKeepTheMusicGoingWithoutARestart) {
  for (int i = 0; i < 10; ++i)
    step();
  const float before = music().time();
  ASSERT_GT(before, 0.0f);
  auto& button = w.component<musicButtonIconBehaviour>("musicButton");
  button.action();
  button.action();
  step();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_GT(music().time(), before) << "not started from the beginning";
  EXPECT_EQ(musicIcon(), "note_on");
}

TEST_F(MusicAndSound, TheNextScenesMusicGoesOnWhereThisOneWasUnlessItWasSwitchedOff) {
  for (int i = 0; i < 30; ++i)
    step();
  const float before = music().time();
  ASSERT_GT(before, 0.5f);
  w.scene("settings", kMusicScene);
  ASSERT_TRUE(w.load("settings"));
  EXPECT_TRUE(music().isPlaying());
  EXPECT_NEAR(music().time(), before, 0.03f) << "the same clip goes on, not from the start";

  // Within a scene, a tune stopped by anything starts again from its beginning.
  for (int i = 0; i < 5; ++i)
    step();
  music().stop();
  step();
  ASSERT_TRUE(music().isPlaying());
  EXPECT_LT(music().time(), 0.05f);

  // Switched off and on again, the tune starts afresh, also in the next scene.
  auto& button = w.component<musicButtonIconBehaviour>("musicButton");
  button.action();
  step();
  button.action();
  step();
  ASSERT_TRUE(music().isPlaying());
  EXPECT_LT(music().time(), 0.05f);
  for (int i = 0; i < 30; ++i)
    step();

  // Another clip starts at its beginning.
  std::string other = kMusicScene;
  other.replace(other.find("engine_loop"), 11, "music_loop");
  w.scene("level", other);
  ASSERT_TRUE(w.load("level"));
  EXPECT_EQ(music().clip.name, "music_loop");
  EXPECT_EQ(music().time(), 0.0f);
}

TEST_F(MusicAndSound, SoundTogglesTheListenerVolumeAndItsIconFollowsTheVolume) {
  auto& sound = w.component<soundButtonIconBehaviour>("soundButton");
  sound.action();
  EXPECT_EQ(listener(), 0.0f);
  EXPECT_EQ(soundIcon(), "speaker_off");
  EXPECT_EQ(w.engine->prefs().getInt("sound"), 1);
  EXPECT_TRUE(music().isPlaying()) << "silenced, not stopped";
  sound.action();
  EXPECT_EQ(listener(), 1.0f);
  EXPECT_EQ(soundIcon(), "speaker_on");

  sound.setVolume(0.5f);
  sound.volumeFlag = false;
  sound.setIcon();
  EXPECT_EQ(soundIcon(), "speaker_on") << "the volume decides, not the flag";
  sound.setVolume(0.0f);
  sound.setIcon();
  EXPECT_EQ(soundIcon(), "speaker_off");
}

TEST_F(MusicAndSound, TheStoredSoundSettingIsAppliedWhenAToggleIsEnabled) {
  w.component<soundButtonIconBehaviour>("soundButton").action();
  w.engine->audio().setListenerVolume(1.0f);
  start();
  EXPECT_EQ(listener(), 0.0f);
  EXPECT_EQ(soundIcon(), "speaker_off");
}

TEST(SettingIcons, AnImageGivenByTheSceneWinsAndNoImageAtAllStillToggles) {
  MenuWorld w;
  w.scene("buttons", R"({"name": "shown", "components": [{"kind": "Image"}]},
    {"name": "withImage", "components": [{"kind": "soundButtonIconBehaviour",
      "image": "/shown", "iconOn": "speaker_on", "iconOff": "speaker_off"}],
      "children": [{"name": "icon", "components": [{"kind": "Image"}]}]},
    {"name": "bare", "components": [{"kind": "musicButtonIconBehaviour",
      "iconOn": "note_on", "iconOff": "note_off"}]})");
  ASSERT_TRUE(w.load("buttons"));
  EXPECT_EQ(w.component<Image>("shown").sprite.name, "speaker_on");
  EXPECT_TRUE(w.find("withImage")->findChild("icon")->getComponent<Image>()->sprite.empty());

  auto& bare = w.component<musicButtonIconBehaviour>("bare");
  bare.action();
  EXPECT_FALSE(SettingsManager::music());
  EXPECT_FALSE(bare.image);
}

}  // namespace
