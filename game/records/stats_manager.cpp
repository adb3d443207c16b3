/*
 * Gives by-name access to the running engine's store and builds the four named records on top of
 * it. Each call fetches the store again, so the class holds no pointer that could outlive an
 * engine.
 */
#include "game/records/stats_manager.hpp"

#include "game/records/stored_prefs.hpp"
#include "platform/store/preference_store.hpp"

// Without a store the answer is 0, which a caller cannot tell from a stored 0.
int StatsManager::GetIntByName(const std::string& value) {
  PreferenceStore* prefs = runningPrefs();
  return prefs ? prefs->getInt(value) : 0;
}

float StatsManager::GetFloatByName(const std::string& value) {
  PreferenceStore* prefs = runningPrefs();
  return prefs ? prefs->getFloat(value) : 0.0f;
}

std::string StatsManager::GetStringByName(const std::string& value) {
  PreferenceStore* prefs = runningPrefs();
  return prefs ? prefs->getString(value) : std::string();
}

void StatsManager::setIntByName(const std::string& name, int value) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setInt(name, value);
}

void StatsManager::setFloatByName(const std::string& name, float value) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setFloat(name, value);
}

void StatsManager::setStringByName(const std::string& name, const std::string& value) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setString(name, value);
}

void StatsManager::setIntByNameIfHigher(const std::string& name, int value) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setIntIfHigher(name, value);
}

// Used for scores, where more is better: with 800 stored, 950 replaces it and 700 does not.
void StatsManager::setFloatByNameIfHigher(const std::string& name, float value) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setFloatIfHigher(name, value);
}

// Used for times, where less is better: with 12.5 stored, 11.9 replaces it and 13 does not.
void StatsManager::setFloatByNameIfLowerOrNone(const std::string& name, float value) {
  if (PreferenceStore* prefs = runningPrefs()) prefs->setFloatIfLowerOrNone(name, value);
}

int StatsManager::score() {
  return GetIntByName("score");
}
void StatsManager::setScore(int value) {
  setIntByName("score", value);
}
int StatsManager::superScore() {
  return GetIntByName("superScore");
}
void StatsManager::setSuperScore(int value) {
  setIntByName("superScore", value);
}
int StatsManager::level() {
  return GetIntByName("level");
}
// This write is unconditional, so a lower level replaces a higher one; setIntByNameIfHigher is the
// call that keeps the larger.
void StatsManager::setLevel(int value) {
  setIntByName("level", value);
}
int StatsManager::coins() {
  return GetIntByName("coins");
}
void StatsManager::setCoins(int value) {
  setIntByName("coins", value);
}
