/*
 * Keeps one video in hand by noting a ready time and comparing it with the clock on each query, so
 * no background work runs.
 */
#include "platform/ads/video_ads.hpp"

#include "platform/ads/ad_presenter.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/core/engine.hpp"

VideoAdService& VideoAdService::of(Engine& engine) {
  if (auto* service = engine.services().get<VideoAdService>()) return *service;
  return engine.services().install(std::make_shared<VideoAdService>(engine));
}

void VideoAdService::startLoad() {
  loading_ = true;
  ready_at_ = engine_.clock().unscaledTimeSinceStart() + loadDelay;
  // Without a video creative this stays null and isReady() stays false; `loading_` remains set, so
  // start() does not try again.
  creative_ = AdCatalogue::of(engine_).next(AdFormat::Video);
}

void VideoAdService::start() {
  if (!loading_) startLoad();
}

bool VideoAdService::isReady() {
  if (AdSettings::of(engine_).disabled()) return false;
  start();
  return creative_ && engine_.clock().unscaledTimeSinceStart() >= ready_at_ &&
         !AdPresenter::of(engine_).showing();
}

void VideoAdService::show() {
  if (!isReady()) return;
  AdPresenter::of(engine_).present(creative_, "video");
  // Must follow present(), because it replaces `creative_` and the ready time.
  startLoad();
}
