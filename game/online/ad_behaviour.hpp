#pragma once
// Placed on a scene that wants an interstitial loading early (the menu, the level selection):
// at creation it asks the interstitial manager for a load when its ad system says so.
#include "platform/core/component.hpp"

enum class AdSystems {
  none = 0,
  AdmobManager = 1,
  AdmobManagerInterstitialOnly = 2,
  AdmobManagerBannerOnly = 3
};

class AdBehaviour : public Component {
 public:
  AdSystems adSystem = AdSystems::none;

  void awake() override;
};
