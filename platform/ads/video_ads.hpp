#pragma once
// The video-ad service for the default placement. It keeps one video loading or ready: the first
// load starts when the service is first used, and each show starts the next. A load takes
// loadDelay seconds of unscaled frame time; a video closes by itself after its length. With ads
// turned off (AdSettings) it is never ready.
#include <memory>

#include "platform/ads/ad_creative.hpp"

class Engine;

class VideoAdService {
 public:
  static constexpr float kDefaultLoadDelay = 3.0f;

  explicit VideoAdService(Engine& engine) : engine_(engine) {}
  // The engine's service, created on first use.
  static VideoAdService& of(Engine& engine);

  // Starts the first load; the runtime calls it at start-up, and isReady() does if it did not.
  void start();
  // True when a video can be shown now (loaded, and no ad is on screen).
  bool isReady();
  // Shows the ready video over the game and returns at once; does nothing when not ready.
  void show();

  float loadDelay = kDefaultLoadDelay;  // seconds of unscaled time

 private:
  void startLoad();

  Engine& engine_;
  bool loading_ = false;
  double ready_at_ = 0.0;
  std::shared_ptr<const AdCreative> creative_;
};
