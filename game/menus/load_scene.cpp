/*
 * Turns a button press into a scene change, with the target, the route and the advertisement step
 * taken from registered fields.
 */
#include "game/menus/load_scene.hpp"

#include "game/menus/level_manager.hpp"
#include "game/online/admob_manager.hpp"
#include "game/online/first_win_ad_gate.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"

void loadScene::OnClick() {
  if (showAd) {
    VideoAdService& video = VideoAdService::of(engine());
    if (adsMayShow(engine()) && video.isReady()) video.show();
    AdmobManager::ShowInterstitial();
  }
  // Reached whether or not an advertisement was shown: the ad step above returns nothing that
  // could hold the change back.
  if (loadSceneAsync)
    LevelManager::Load(sceneName);
  else
    engine().scenes().loadScene(sceneName);
}

void register_load_scene(ComponentRegistry& registry) {
  registry.kind<loadScene>("loadScene")
      .field("sceneName", &loadScene::sceneName)
      .field("loadSceneAsync", &loadScene::loadSceneAsync)
      .field("showAd", &loadScene::showAd)
      .operation("OnClick", &loadScene::OnClick);
}
