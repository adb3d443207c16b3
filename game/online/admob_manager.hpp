#pragma once
// The class-wide interstitial manager. It keeps one interstitial loading or loaded in the
// background and shows it on demand. It creates its own scene object, named "AdmobManager", on
// first use and keeps it across scene changes.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class InterstitialAd;

class AdmobManager : public Component {
 public:
  // The manager of the running engine, created on first use; null (after an error) when there
  // is no engine to create it in.
  static AdmobManager* Instance();
  // Replaces the held interstitial with a new one and starts loading it.
  static void RequestInterstitial();
  // Shows the held interstitial if it is loaded and the player has won a level (none before),
  // then requests the next one in every case.
  static void ShowInterstitial();

  // The interstitial held now, or null.
  InterstitialAd* interstitial() const { return _interstitial.get(); }

  void start() override;

 private:
  static Ref<AdmobManager> instance;
  std::shared_ptr<InterstitialAd> _interstitial;
};

void register_admob(ComponentRegistry& registry);
