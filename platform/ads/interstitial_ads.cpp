/*
 * Walks each ad object through its states, from Idle to Loading, Loaded and Shown, or from Idle to
 * Failed or Disabled. No timer runs: load() picks the creative and notes when it will be ready,
 * and state() compares that with the clock when asked. An ad reaches its service through a weak
 * pointer, so it may outlive the service and then does nothing.
 */
#include "platform/ads/interstitial_ads.hpp"

#include "platform/ads/ad_presenter.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/core/engine.hpp"

const char* adLoadStateName(AdLoadState state) {
  switch (state) {
    case AdLoadState::Idle:
      return "idle";
    case AdLoadState::Loading:
      return "loading";
    case AdLoadState::Loaded:
      return "loaded";
    case AdLoadState::Shown:
      return "shown";
    case AdLoadState::Failed:
      return "failed";
    case AdLoadState::Disabled:
      return "disabled";
  }
  return "idle";
}

InterstitialAd::InterstitialAd(std::weak_ptr<InterstitialAdService> service, std::string adUnitId)
    : service_(std::move(service)), unit_(std::move(adUnitId)) {}

void InterstitialAd::load(const AdRequest& /*request*/) {
  // Failed and Disabled are final as well; another try needs a new ad object.
  if (state_ != AdLoadState::Idle) return;
  auto service = service_.lock();
  if (!service) return;
  Engine& engine = service->engine();
  if (AdSettings::of(engine).disabled()) {
    state_ = AdLoadState::Disabled;
    return;
  }
  // A load that cannot succeed fails quietly, as a network failure would.
  creative_ = unit_.empty() ? nullptr : AdCatalogue::of(engine).next(AdFormat::Interstitial);
  if (!creative_) {
    state_ = AdLoadState::Failed;
    return;
  }
  state_ = AdLoadState::Loading;
  // A load at 10 s with a delay of 1.5 is ready from 11.5 s on.
  ready_at_ = engine.clock().unscaledTimeSinceStart() + service->loadDelay;
}

AdLoadState InterstitialAd::state() const {
  if (state_ == AdLoadState::Loading) {
    auto service = service_.lock();
    // The change to Loaded happens inside this const query, which is why `state_` is mutable.
    if (service && service->engine().clock().unscaledTimeSinceStart() >= ready_at_)
      state_ = AdLoadState::Loaded;
  }
  return state_;
}

void InterstitialAd::show() {
  if (!isLoaded()) return;
  auto service = service_.lock();
  if (!service) return;
  state_ = AdLoadState::Shown;
  AdPresenter::of(service->engine()).present(creative_, "interstitial " + unit_);
}

std::shared_ptr<InterstitialAd> InterstitialAdService::createInterstitial(std::string adUnitId) {
  // weak_from_this() is empty unless a shared_ptr owns the service, as it does when created
  // through of().
  return std::make_shared<InterstitialAd>(weak_from_this(), std::move(adUnitId));
}

InterstitialAdService& InterstitialAdService::of(Engine& engine) {
  if (auto* service = engine.services().get<InterstitialAdService>()) return *service;
  return engine.services().install(std::make_shared<InterstitialAdService>(engine));
}
