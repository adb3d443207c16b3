#include "app/runtime.hpp"

#include "backends/sqlite/preference_store_path.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "game_registration.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

const ComponentRegistry& gameRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    registerPlatformComponents(r);
    registerGameComponents(r);
    return r;
  }();
  return registry;
}

void installRuntime(Engine& engine, const RuntimeOptions& options) {
  if (!options.memoryStore)
    engine.prefs().setBackend(
        openSqlitePreferenceBackend(options.storeFile.value_or(defaultPreferenceStorePath())));
}
