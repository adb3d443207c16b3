#pragma once
// Whether advertisements run at all, and the ad unit that interstitials are created for.
// Ads can be turned off for this run (the command line's --no-ads) or for good (a stored
// setting, for players who paid and for testers). Off means nothing is ever loaded; it is not
// an error and logs nothing.
#include <string>

class Engine;
class PreferenceStore;

class AdSettings {
 public:
  static constexpr const char* kDisabledKey = "ads_disabled";                   // int: 1 = no ads
  static constexpr const char* kInterstitialUnitKey = "ads_interstitial_unit";  // string
  static constexpr const char* kDefaultInterstitialUnit = "parking-interstitial-level-start";

  explicit AdSettings(PreferenceStore& prefs) : prefs_(prefs) {}

  // The engine's settings, created on first use.
  static AdSettings& of(Engine& engine);

  // For this run only; the stored setting is left as it is.
  void setDisabled(bool disabled) { run_disabled_ = disabled; }
  // Stored: stays off (or on) in later runs.
  void setStoredDisabled(bool disabled);
  bool disabled() const;

  // The stored unit when one was written, else the default.
  std::string interstitialUnitId() const;

 private:
  PreferenceStore& prefs_;
  bool run_disabled_ = false;
};
