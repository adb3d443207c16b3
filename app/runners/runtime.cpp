#include "app/runners/runtime.hpp"

#include "backends/box2d/box2d_physics.hpp"
#include "backends/sqlite/preference_store_path.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "game/game_registration.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/browser.hpp"
#include "platform/platform_components.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/focus_navigation.hpp"

const ComponentRegistry& gameRegistry() {
  // Never taken apart: it holds descriptions only, and freeing them one by one is all the
  // process would do with them at exit.
  static const ComponentRegistry& registry = *[] {
    auto* r = new ComponentRegistry;
    registerPlatformComponents(*r);
    registerGameComponents(*r);
    return r;
  }();
  return registry;
}

void installPhysics(Engine& engine) {
  installBox2DPhysics(engine);
}

void installRuntime(Engine& engine, const RuntimeOptions& options) {
  installPhysics(engine);
  installHttp(engine);
  if (options.openLog) Browser::of(engine).setOpenLog(*options.openLog);
  installFocusNavigation(engine);
  if (!options.memoryStore)
    engine.prefs().setBackend(
        openSqlitePreferenceBackend(options.storeFile.value_or(defaultPreferenceStorePath())));
  // --no-ads holds for this run only; the stored setting turns ads off for good.
  if (options.adsDisabled) AdSettings::of(engine).setDisabled(true);
  // The video takes a while to load: started now, the first menu press that shows ads finds it.
  if (!AdSettings::of(engine).disabled()) VideoAdService::of(engine).start();
}
