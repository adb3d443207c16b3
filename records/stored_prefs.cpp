/*
 * Gives the current engine's preference store, or null when no engine is current.
 */
#include "records/stored_prefs.hpp"

#include "platform/engine.hpp"

PreferenceStore* runningPrefs() {
  Engine* engine = Engine::current();
  return engine ? &engine->prefs() : nullptr;
}
