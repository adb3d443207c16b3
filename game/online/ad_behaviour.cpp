/*
 * Requests an interstitial at creation unless the ad system is none or banner-only.
 */
#include "game/online/ad_behaviour.hpp"

#include "game/online/admob_manager.hpp"

void AdBehaviour::awake() {
  if (adSystem == AdSystems::AdmobManager || adSystem == AdSystems::AdmobManagerInterstitialOnly)
    AdmobManager::RequestInterstitial();
}
