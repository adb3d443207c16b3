/*
 * Keeps one interstitial loading ahead of need behind a single shared manager. The static calls
 * reach it through Instance(), which finds or creates the manager of the running engine. Showing
 * depends on the load state and on the first-win gate, and is followed by a request for the next
 * ad.
 */
#include "game/online/admob_manager.hpp"

#include <string>

#include "game/online/first_win_ad_gate.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/ads/interstitial_ads.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/util/log.hpp"

Ref<AdmobManager> AdmobManager::instance;

AdmobManager* AdmobManager::Instance() {
  Engine* engine = Engine::current();
  AdmobManager* manager = instance.get();
  // A manager left over from another engine (tests run several in turn) does not count.
  if (manager && &manager->engine() != engine) manager = nullptr;
  // Reached on first use and after the engine has changed. Storing the new manager in instance
  // lets later calls reuse it.
  if (!manager && engine) {
    GameObject& object = engine->createObject("AdmobManager");
    manager = &object.addComponent<AdmobManager>();
    instance = manager;
    object.dontDestroyOnLoad();
  }
  if (!manager) Log::error("An instance of is needed in the scene, but there is none.");
  return manager;
}

void AdmobManager::start() {
  RequestInterstitial();
}

void AdmobManager::RequestInterstitial() {
  AdmobManager* manager = Instance();
  if (!manager) return;
  Engine& engine = manager->engine();
  // The assignment drops this manager's share in the previous interstitial, loaded or not.
  manager->_interstitial = InterstitialAdService::of(engine).createInterstitial(
      AdSettings::of(engine).interstitialUnitId());
  manager->_interstitial->load(AdRequest::Builder().build());
}

void AdmobManager::ShowInterstitial() {
  AdmobManager* manager = Instance();
  if (manager && manager->_interstitial && manager->_interstitial->isLoaded() &&
      adsMayShow(manager->engine())) {
    manager->_interstitial->show();
    Log::info("ok");
  }
  // Runs even when nothing was shown, so an ad that failed to load is also replaced.
  RequestInterstitial();
}

// Both operations ignore the component they are invoked on and act on the manager that Instance()
// returns.
void register_admob(ComponentRegistry& registry) {
  registry.kind<AdmobManager>("AdmobManager")
      .property("_interstitial",
                [](const AdmobManager& m) -> std::string {
                  return m.interstitial() ? adLoadStateName(m.interstitial()->state()) : "none";
                })
      .operationFn("RequestInterstitial", ArgKind::None,
                   [](AdmobManager&, const OperationArg&) { AdmobManager::RequestInterstitial(); })
      .operationFn("ShowInterstitial", ArgKind::None,
                   [](AdmobManager&, const OperationArg&) { AdmobManager::ShowInterstitial(); });
}
