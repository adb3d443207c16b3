// Ad start-up on a scene's creation and the banner zone's size in pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "game/online/ad_zone_behaviour.hpp"
#include "game/online/admob_manager.hpp"
#include "platform/ads/interstitial_ads.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/headless_run.hpp"

namespace {

// Checks which ad systems named in a scene make it start loading an interstitial, and how a banner
// zone turns screen density into a size in pixels. The load test feeds this helper's one-object
// scene to an engine in the test process. The density is checked twice, first through the engine's
// configuration, then through the game binary's command line and its frame trace.
std::string sceneWith(const std::string& adSystem) {
  return R"({"objects": [{"name": "ads", "components": [{"kind": "AdBehaviour", "adSystem": ")" +
         adSystem + R"("}]}]})";
}

TEST(AdBehaviourTest, OnlyTheInterstitialSystemsStartALoad) {
  for (const std::string system : {"none", "AdmobManagerBannerOnly"}) {
    Engine engine(gameRegistry());
    ASSERT_TRUE(engine.scenes().loadSceneFromText(system, sceneWith(system)));
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.find("AdmobManager"), nullptr) << system;
  }
  for (const std::string system : {"AdmobManager", "AdmobManagerInterstitialOnly"}) {
    Engine engine(gameRegistry());
    ASSERT_TRUE(engine.scenes().loadSceneFromText(system, sceneWith(system)));
    AdmobManager* manager = AdmobManager::Instance();
    ASSERT_NE(engine.find("AdmobManager"), nullptr) << system;
    ASSERT_NE(manager->interstitial(), nullptr) << system;
    // No frame has run yet, so this load was started by creating the scene alone.
    EXPECT_EQ(manager->interstitial()->state(), AdLoadState::Loading) << system;
    // The new manager's own first frame starts the second load, in place of the first.
    const InterstitialAd* first = manager->interstitial();
    engine.runFrame(1.0f / 60.0f);
    // The earlier ad is compared by address only and not read again, because the frame may have
    // destroyed it.
    EXPECT_NE(manager->interstitial(), first) << system;
    EXPECT_EQ(manager->interstitial()->state(), AdLoadState::Loading) << system;
  }
}

TEST(AdZone, BannerSizeFollowsTheScreenDensity) {
  struct Case {
    float dpi;
    Vec2 size;
  };
  // The expected size is 320 by 50 scaled by dpi / 160: 480 gives a factor of 3 and so 960 by 150,
  // while 120 gives 0.75 and a height of 37.5, which stays unrounded.
  for (const Case& c : std::vector<Case>{
           {160, {320, 50}}, {320, {640, 100}}, {480, {960, 150}}, {120, {240, 37.5f}}}) {
    EngineConfig config;
    config.screen.dpi = c.dpi;
    Engine engine(gameRegistry(), config);
    auto& zone = engine.createObject("zone").addComponent<adZoneBehaviour>();
    EXPECT_EQ(zone.realBannerResolution().x, c.size.x) << c.dpi;
    EXPECT_EQ(zone.realBannerResolution().y, c.size.y) << c.dpi;
  }
}

TEST(AdZone, HeadlessRunsTakeTheDensityFromTheCommandLine) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("ad_startup_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string item = "/Canvas/bannerZone:adZoneBehaviour.realBannerResolution";
  // Without the argument the zone has the size it has at 160 dpi.
  for (const auto& [args, expected] : std::vector<std::pair<std::string, std::vector<float>>>{
           {"", {320, 50}}, {"--dpi 480", {960, 150}}}) {
    const HeadlessTrace run =
        runHeadlessBinary(dir,
                          "--scene shop --frames 1 --store " + (dir / "s.db").string() +
                              " --trace " + item + " " + args,
                          "");
    ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
    EXPECT_EQ(run.frames[1][item].get<std::vector<float>>(), expected) << args;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
