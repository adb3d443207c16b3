#pragma once
// The interstitial-ad service: ad objects for one ad unit, each of which loads one full-screen
// ad in the background and shows it once. A load takes loadDelay seconds of unscaled frame time
// (ads keep loading while the game is paused) and picks the next interstitial creative of
// assets/ads/. With ads turned off (AdSettings) nothing is ever loaded.
#include <memory>
#include <string>

#include "platform/ads/ad_creative.hpp"

class Engine;
class InterstitialAdService;

// What a load asks for. The game only ever sends the default options.
struct AdRequest {
  class Builder {
   public:
    AdRequest build() const { return AdRequest{}; }
  };
};

enum class AdLoadState { Idle, Loading, Loaded, Shown, Failed, Disabled };
const char* adLoadStateName(AdLoadState state);

class InterstitialAd {
 public:
  InterstitialAd(std::weak_ptr<InterstitialAdService> service, std::string adUnitId);

  const std::string& adUnitId() const { return unit_; }
  // Starts loading and returns at once. An ad object loads once; later calls are ignored.
  void load(const AdRequest& request);
  // True only while an ad is ready to show.
  bool isLoaded() const { return state() == AdLoadState::Loaded; }
  // Shows a loaded ad over the game and returns at once; does nothing otherwise.
  void show();
  AdLoadState state() const;
  // The creative being loaded or loaded, or null.
  const AdCreative* creative() const { return creative_.get(); }

 private:
  std::weak_ptr<InterstitialAdService> service_;
  std::string unit_;
  mutable AdLoadState state_ = AdLoadState::Idle;
  double ready_at_ = 0.0;  // unscaled seconds
  std::shared_ptr<const AdCreative> creative_;
};

class InterstitialAdService : public std::enable_shared_from_this<InterstitialAdService> {
 public:
  static constexpr float kDefaultLoadDelay = 1.5f;

  explicit InterstitialAdService(Engine& engine) : engine_(engine) {}
  // The engine's service, created on first use.
  static InterstitialAdService& of(Engine& engine);

  std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId);
  Engine& engine() const { return engine_; }

  float loadDelay = kDefaultLoadDelay;  // seconds of unscaled time

 private:
  Engine& engine_;
};
