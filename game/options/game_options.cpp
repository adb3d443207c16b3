/*
 * Turns the integers kept in the preference store into typed option values and back. Reads fetch
 * the stored integer and map it to a choice or to a default; writes all end in writeInt, which
 * also advances the counter that version() returns. No option value is cached here, so a read asks
 * the store again, and when runningPrefs() gives no store the reads yield their defaults.
 */
#include "game/options/game_options.hpp"

#include <charconv>

#include "game/records/stored_prefs.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/store/preference_store.hpp"

namespace {

constexpr int kNeverSet = 0;
constexpr int kOff = 1;
constexpr int kOn = 2;

unsigned changes = 0;

// An integer other than kOn or kOff falls through to byDefault, so a missing store and a key that
// was never written behave alike.
bool readSwitch(std::string_view key, bool byDefault) {
  PreferenceStore* prefs = runningPrefs();
  const int stored = prefs ? prefs->getInt(key) : kNeverSet;
  if (stored == kOn) return true;
  if (stored == kOff) return false;
  return byDefault;
}

// The counter advances even when there is no store or the value is the same as before, so a new
// version means "look again", not "something differs".
void writeInt(std::string_view key, int value) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setInt(key, value);
  ++changes;
}

void writeSwitch(std::string_view key, bool on) {
  writeInt(key, on ? kOn : kOff);
}

}  // namespace

bool GameOptions::pathGuide(int levelNumber) {
  return readSwitch(kPathGuideKey, levelNumber >= 1 && levelNumber <= kGuidedLevels);
}
void GameOptions::setPathGuide(bool on) {
  writeSwitch(kPathGuideKey, on);
}
GameOptions::PathGuideChoice GameOptions::pathGuideChoice() {
  PreferenceStore* prefs = runningPrefs();
  const int stored = prefs ? prefs->getInt(kPathGuideKey) : kNeverSet;
  // Unlike pathGuide(), this keeps "never chosen" apart from on and off, so a settings screen can
  // show it as a third state.
  return stored == kOn    ? PathGuideChoice::kOn
         : stored == kOff ? PathGuideChoice::kOff
                          : PathGuideChoice::kFirstLevels;
}
void GameOptions::setPathGuideChoice(PathGuideChoice choice) {
  // Back to "never chosen", so the levels' own default holds again.
  if (choice == PathGuideChoice::kFirstLevels)
    writeInt(kPathGuideKey, kNeverSet);
  else
    setPathGuide(choice == PathGuideChoice::kOn);
}

bool GameOptions::ghost() {
  return readSwitch(kGhostKey, true);
}
void GameOptions::setGhost(bool on) {
  writeSwitch(kGhostKey, on);
}
bool GameOptions::hitboxes() {
  return readSwitch(kHitboxesKey, false);
}
void GameOptions::setHitboxes(bool on) {
  writeSwitch(kHitboxesKey, on);
}
bool GameOptions::leftHanded() {
  return readSwitch(kLeftHandedKey, false);
}
void GameOptions::setLeftHanded(bool on) {
  writeSwitch(kLeftHandedKey, on);
}
bool GameOptions::fullscreen() {
  return readSwitch(kFullscreenKey, false);
}
void GameOptions::setFullscreen(bool on) {
  writeSwitch(kFullscreenKey, on);
}

int GameOptions::frameCap() {
  PreferenceStore* prefs = runningPrefs();
  const int stored = prefs ? prefs->getInt(kFrameCapKey) : 0;
  // The check sits on the reading side because setFrameCap stores whatever it is given: 45 would
  // be kept in the store, yet read as 60.
  return stored == 30 || stored == 60 || stored == kDisplayRate ? stored : kDefaultFrameCap;
}
void GameOptions::setFrameCap(int framesPerSecond) {
  writeInt(kFrameCapKey, framesPerSecond);
}

unsigned GameOptions::version() {
  return changes;
}

int GameOptions::levelNumber(std::string_view sceneName) {
  constexpr std::string_view kPrefix = "level_";
  if (!sceneName.starts_with(kPrefix)) return 0;
  const std::string_view digits = sceneName.substr(kPrefix.size());
  // Refusing a leading zero leaves one spelling per level: "level_7" gives 7, while "level_07" and
  // "level_0" give 0.
  if (digits.empty() || digits.front() == '0') return 0;
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars stops at the first character that is no digit, so the end must be reached too:
  // "level_3b" parses as 3 but gives 0. A number too big for int sets ec, and "level_-3" fails n >
  // 0.
  return ec == std::errc() && end == digits.data() + digits.size() && n > 0 ? n : 0;
}

int GameOptions::currentLevel() {
  Engine* engine = Engine::current();
  return engine ? levelNumber(engine->scenes().activeSceneName()) : 0;
}
