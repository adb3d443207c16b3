/*
 * Finds the store through the current engine, afresh on each call.
 */
#include "game/records/stored_prefs.hpp"

#include "platform/core/engine.hpp"

PreferenceStore* runningPrefs() {
  Engine* engine = Engine::current();
  return engine ? &engine->prefs() : nullptr;
}
