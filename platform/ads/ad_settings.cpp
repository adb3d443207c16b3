/*
 * Combines a flag for this run with values from the preference store, which are read again on each
 * query.
 */
#include "platform/ads/ad_settings.hpp"

#include <memory>

#include "platform/core/engine.hpp"

AdSettings& AdSettings::of(Engine& engine) {
  if (AdSettings* settings = engine.services().get<AdSettings>()) return *settings;
  return engine.services().install(std::make_shared<AdSettings>(engine.prefs()));
}

void AdSettings::setStoredDisabled(bool disabled) {
  prefs_.setInt(kDisabledKey, disabled ? 1 : 0);
}

bool AdSettings::disabled() const {
  // Either source is enough to turn ads off, so setDisabled(false) does not override a stored 1.
  return run_disabled_ || prefs_.getInt(kDisabledKey) == 1;
}

std::string AdSettings::interstitialUnitId() const {
  std::string unit = prefs_.getString(kInterstitialUnitKey);
  return unit.empty() ? kDefaultInterstitialUnit : unit;
}
