/*
 * Reads and writes the settings through the running engine's store, looked up anew on each call.
 * The two switches share one pair of helpers, so they have the same stored form and the same
 * default.
 */
#include "game/records/settings_manager.hpp"

#include <string_view>

#include "game/records/stored_prefs.hpp"
#include "platform/store/preference_store.hpp"

namespace {

// The stored forms of an on/off setting.
constexpr int kNeverSet = 0;
// Off is not 0, so that a player's choice of off can be told from a key never written.
constexpr int kOff = 1;
constexpr int kOn = 2;

bool readSwitch(std::string_view key) {
  PreferenceStore* prefs = runningPrefs();
  if (!prefs) return true;                // what a fresh store would answer
  const int stored = prefs->getInt(key);  // one look-up in the usual case: already set
  if (stored != kNeverSet) return stored == kOn;
  // The default is written on the first read, so later reads return at the check above.
  prefs->setInt(key, kOn);
  return prefs->getInt(key) == kOn;
}

void writeSwitch(std::string_view key, bool on) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setInt(key, on ? kOn : kOff);
}

}  // namespace

int SettingsManager::selectedID() {
  PreferenceStore* prefs = runningPrefs();
  return prefs ? prefs->getInt("selectedID") : 0;
}

void SettingsManager::setSelectedID(int id) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setInt("selectedID", id);
}

bool SettingsManager::sound() {
  return readSwitch("sound");
}
void SettingsManager::setSound(bool on) {
  writeSwitch("sound", on);
}
bool SettingsManager::music() {
  return readSwitch("music");
}
void SettingsManager::setMusic(bool on) {
  writeSwitch("music", on);
}
