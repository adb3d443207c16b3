// The ad services (creatives, loading, the overlay, the settings) and the interstitial manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/runners/runtime.hpp"
#include "game/online/admob_manager.hpp"
#include "platform/ads/ad_creative.hpp"
#include "platform/ads/ad_presenter.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/ads/interstitial_ads.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/util/log.hpp"

namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so time sums are exact

// Counts whole lines equal to the text, so a longer line that merely contains "ok" is not counted.
long countOf(const std::vector<std::string>& lines, const std::string& text) {
  return std::count(lines.begin(), lines.end(), text);
}

// An engine with the game's components and a log that records what it says. The log is declared
// first, so it is there before the engine is built and is destroyed after it.
struct AdWorld {
  explicit AdWorld(bool headless = true, std::filesystem::path assets = PARKING_ASSET_DIR) {
    EngineConfig config;
    config.headless = headless;
    config.assetDir = std::move(assets);
    engine = std::make_unique<Engine>(gameRegistry(), config);
    engine->prefs().setInt("level", 2);  // a level won: ads may show (none before)
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i)
      engine->runFrame(dt);
  }
  // Runs frames until the manager's interstitial reports loaded; false after `limit` frames.
  bool untilLoaded(int limit = 1000) {
    // The manager and its interstitial are looked up again on each round, because a request
    // replaces the interstitial and a pointer kept from an earlier frame could be stale. The
    // lookup also creates the manager if there is none yet.
    for (int i = 0; i < limit; ++i) {
      AdmobManager* m = AdmobManager::Instance();
      if (m->interstitial() && m->interstitial()->isLoaded()) return true;
      engine->runFrame(kFrame);
    }
    return false;
  }
  AdPresenter& presenter() { return AdPresenter::of(*engine); }

  LogCapture log;
  std::unique_ptr<Engine> engine;
};

// ---- creatives ----

TEST(AdCreatives, BadDescriptionsSayWhereAndWhat) {
  struct Case {
    const char* text;
    const char* error;
  };
  // From the third case on each text has a single fault, so the expected message does not depend
  // on the order in which the parser checks the fields. The messages are compared in full.
  const Case cases[] = {
      {"{\"format\": \"interstitial\"", "not valid JSON"},
      {"[1, 2]", "expected an object with \"format\" and \"title\""},
      {"{\"title\": \"A\"}", "/format: missing, expected a string"},
      {"{\"format\": \"banner\", \"title\": \"A\"}",
       "/format: expected \"interstitial\" or \"video\", got \"banner\""},
      {"{\"format\": \"video\"}", "/title: missing, expected a string"},
      {"{\"format\": \"video\", \"title\": 3}", "/title: expected a string, got 3"},
      {"{\"format\": \"video\", \"title\": \"A\", \"sprite\": null}",
       "/sprite: expected a string, got null"},
      {"{\"format\": \"video\", \"title\": \"A\", \"seconds\": 0}",
       "/seconds: expected a number of seconds above 0 and at most 600, got 0"},
      {"{\"format\": \"video\", \"title\": \"A\", \"seconds\": \"6\"}",
       "/seconds: expected a number of seconds above 0 and at most 600, got \"6\""},
      {"{\"format\": \"video\", \"title\": \"A\", \"colour\": \"red\"}",
       "/colour: unknown key, expected format, title, body, sprite or seconds"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseAdCreative("x", c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  const auto ok = parseAdCreative(
      "night", R"({"format":"video","title":"N","body":"B","sprite":"ad_n","seconds":6})", &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->id, "night");
  EXPECT_EQ(ok->format, AdFormat::Video);
  EXPECT_EQ(ok->sprite.name, "ad_n");
  EXPECT_EQ(ok->seconds, 6.0f);
}

TEST(AdCreatives, ShippedCreativesAllParseAndInterstitialsTakeTurns) {
  LogCapture log;
  AdCatalogue catalogue(std::filesystem::path(PARKING_ASSET_DIR) / "ads");
  ASSERT_FALSE(catalogue.creatives().empty());
  EXPECT_TRUE(log.errors().empty());
  // Two requests in a row must give different creatives, so the shipped folder needs at least two
  // interstitials for this test to pass.
  const auto first = catalogue.next(AdFormat::Interstitial);
  const auto second = catalogue.next(AdFormat::Interstitial);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(first->format, AdFormat::Interstitial);
  ASSERT_TRUE(catalogue.next(AdFormat::Video));
}

TEST(AdCreatives, BadFileIsLoggedAndLeftOut) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("ads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "a_good.json") << R"({"format": "interstitial", "title": "Good"})";
  std::ofstream(dir / "b_bad.json") << R"({"format": "popup", "title": "Bad"})";
  // A file of another type is passed over silently: the exact comparison of the log below allows
  // just the one error, for b_bad.json.
  std::ofstream(dir / "notes.txt") << "not a creative";
  LogCapture log;
  AdCatalogue catalogue(dir);
  ASSERT_EQ(catalogue.creatives().size(), 1u);
  // The id comes from the file name without its extension, since the JSON itself holds no id.
  EXPECT_EQ(catalogue.creatives()[0]->id, "a_good");
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{(dir / "b_bad.json").string() +
                                     ": /format: expected \"interstitial\" or \"video\", got "
                                     "\"popup\""});
  // The one creative left is an interstitial, and a request for a video does not fall back to it.
  EXPECT_EQ(catalogue.next(AdFormat::Video), nullptr);
  std::filesystem::remove_all(dir);
}

// ---- interstitial loading ----

TEST(InterstitialAds, LoadsAfterTheDelayOfUnscaledTimeEvenWhilePaused) {
  AdWorld w;
  auto& service = InterstitialAdService::of(*w.engine);
  service.loadDelay = 0.5f;
  // A frame before the load shows that the delay counts from the load and not from the start of
  // the engine: the ad is ready at 33/64 s, which is 32/64 s after it was asked for.
  w.frames(1);  // time 1/64
  auto ad = service.createInterstitial("unit-a");
  EXPECT_EQ(ad->state(), AdLoadState::Idle);
  ad->load(AdRequest::Builder().build());
  EXPECT_EQ(ad->state(), AdLoadState::Loading);
  // The creative is chosen when the load starts, so it is known before the ad counts as loaded.
  ASSERT_NE(ad->creative(), nullptr);
  // With a time scale of zero the game's own clock stands still, so just unscaled time can bring
  // the load to its end.
  w.engine->clock().setTimeScale(0.0f);
  w.frames(31);  // 0.484375 s later: not yet
  EXPECT_FALSE(ad->isLoaded());
  w.frames(1);  // exactly 0.5 s after the load started
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(ad->adUnitId(), "unit-a");
  ad->show();
  EXPECT_EQ(ad->state(), AdLoadState::Shown);
  ad->show();  // an ad shows once
  EXPECT_EQ(w.presenter().shownCount(), 1);
}

TEST(InterstitialAds, AdWithoutUnitOrCreativeNeverLoads) {
  const auto empty =
      std::filesystem::temp_directory_path() / ("noads-" + std::to_string(::getpid()));
  // The ads folder exists but is empty, so the catalogue is built without trouble and has nothing
  // to offer.
  std::filesystem::create_directories(empty / "ads");
  {
    // The inner block ends both engines before the folder that one of them uses as its assets is
    // deleted.
    AdWorld w(true, empty);
    auto& service = InterstitialAdService::of(*w.engine);
    auto noCreative = service.createInterstitial("unit-a");
    noCreative->load(AdRequest::Builder().build());
    AdWorld other;  // a second engine with the shipped creatives, for the unit check
    auto noUnit = InterstitialAdService::of(*other.engine).createInterstitial("");
    noUnit->load(AdRequest::Builder().build());
    // These frames run the second engine alone. The first one never runs a frame, so its ad must
    // already have failed inside load, without waiting for the delay.
    other.frames(200);
    EXPECT_EQ(noCreative->state(), AdLoadState::Failed);
    EXPECT_EQ(noUnit->state(), AdLoadState::Failed);
    // Showing a failed ad does nothing, so a caller need not check the state first.
    noUnit->show();
    EXPECT_EQ(other.presenter().shownCount(), 0);
  }
  std::filesystem::remove_all(empty);
}

// ---- the manager ----

TEST(AdmobManagerTest, ShowBeforeAnyRequestCreatesTheManagerAndStartsALoad) {
  AdWorld w;
  EXPECT_EQ(w.engine->find("AdmobManager"), nullptr);
  // The call finds no manager, so it makes one, has nothing loaded to show and still asks for an
  // interstitial. That is why the first show of a session loads an ad and displays none.
  AdmobManager::ShowInterstitial();
  GameObject* object = w.engine->find("AdmobManager");
  ASSERT_NE(object, nullptr);
  // The object must be persistent, or replacing the scene would take the manager and its loading
  // ad with it.
  EXPECT_TRUE(object->persistent());
  AdmobManager* manager = AdmobManager::Instance();
  EXPECT_EQ(object->getComponent<AdmobManager>(), manager);
  EXPECT_EQ(manager->kindName(), "AdmobManager");
  ASSERT_NE(manager->interstitial(), nullptr);
  EXPECT_EQ(manager->interstitial()->state(), AdLoadState::Loading);
  EXPECT_EQ(manager->interstitial()->adUnitId(), AdSettings::kDefaultInterstitialUnit);
  EXPECT_EQ(w.presenter().shownCount(), 0);

  // The manager's own first-frame step requests once more, replacing the first interstitial.
  const InterstitialAd* first = manager->interstitial();
  w.frames(1);
  EXPECT_NE(manager->interstitial(), first);
  EXPECT_EQ(manager->interstitial()->state(), AdLoadState::Loading);
  EXPECT_TRUE(w.log.errors().empty());
  EXPECT_EQ(countOf(w.log.infos(), "ok"), 0);
}

TEST(AdmobManagerTest, ShowWhileLoadingShowsNothingAndRestartsTheLoad) {
  AdWorld w;
  AdmobManager* manager = AdmobManager::Instance();
  // Two frames get the manager's own first-frame request out of the way, so the replacement seen
  // below can come just from the show.
  w.frames(2);
  const InterstitialAd* pending = manager->interstitial();
  ASSERT_EQ(pending->state(), AdLoadState::Loading);
  AdmobManager::ShowInterstitial();
  // A show that finds the ad unfinished asks for a new one, and the wait starts again. Repeated
  // early shows therefore put the ad off.
  EXPECT_NE(manager->interstitial(), pending);
  EXPECT_EQ(manager->interstitial()->state(), AdLoadState::Loading);
  EXPECT_EQ(w.presenter().shownCount(), 0);
  EXPECT_EQ(countOf(w.log.infos(), "ok"), 0);
}

TEST(AdmobManagerTest, TwoShowsInARowWithALoadedAdShowItOnce) {
  AdWorld w;
  AdmobManager::Instance();
  ASSERT_TRUE(w.untilLoaded());
  AdmobManager* manager = AdmobManager::Instance();
  InterstitialAd* loaded = manager->interstitial();
  // The id is copied before the show, because the interstitial that leads to it is gone
  // afterwards.
  const std::string creative = loaded->creative()->id;

  AdmobManager::ShowInterstitial();  // frees the shown one: the manager held the only reference
  InterstitialAd* fresh = manager->interstitial();
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->state(), AdLoadState::Loading);

  // This second call meets the replacement still loading, so it displays nothing and replaces it
  // in turn. The counts stay at one show and one "ok" line.
  AdmobManager::ShowInterstitial();
  EXPECT_NE(manager->interstitial(), fresh);
  EXPECT_EQ(w.presenter().shownCount(), 1);
  EXPECT_EQ(countOf(w.log.infos(), "ok"), 1);
  // "ok" comes right after the show's own line.
  const auto infos = w.log.infos();
  const auto ok = std::find(infos.begin(), infos.end(), "ok");
  // The line before "ok" is read next, which needs "ok" not to be the first line.
  ASSERT_NE(ok, infos.begin());
  EXPECT_EQ(*(ok - 1), "ad shown: " + creative + " (interstitial " +
                           AdSettings::kDefaultInterstitialUnit + ")");
}

// A new player meets the game first: a loaded interstitial stays unshown until a level is won
// (the stored highest level passes 1, whatever a damaged store holds), and the loads go on.
TEST(AdmobManagerTest, NoAdIsShownBeforeTheFirstLevelIsWon) {
  for (const std::int32_t level : {0, -3, 1, 2}) {
    SCOPED_TRACE(level);
    AdWorld w;
    // Overwrites the level 2 that AdWorld stores for the other tests.
    w.engine->prefs().setInt("level", level);
    AdmobManager::Instance();
    ASSERT_TRUE(w.untilLoaded());
    AdmobManager::ShowInterstitial();
    // Levels 0, -3 and 1 hold the ad back, and 2 is the first that lets it through.
    EXPECT_EQ(w.presenter().shownCount(), level >= 2 ? 1 : 0);
    EXPECT_EQ(AdmobManager::Instance()->interstitial()->state(), AdLoadState::Loading)
        << "the next one loads in every case";
  }
}

TEST(AdmobManagerTest, SurvivesSceneReplacementWithItsInterstitial) {
  AdWorld w;
  AdmobManager* manager = AdmobManager::Instance();
  // The first frame makes the manager's own request, so the interstitial held from here on is one
  // that nothing but the scene change could disturb.
  w.frames(1);
  const InterstitialAd* held = manager->interstitial();
  // Takes away the objects that belong to the scene; the manager's persistent object is not one of
  // them, and the load it holds goes on undisturbed.
  w.engine->destroySceneObjects();
  EXPECT_EQ(AdmobManager::Instance(), manager);
  EXPECT_EQ(manager->interstitial(), held);
}

TEST(AdmobManagerTest, WithoutAnEngineLogsTheMissingInstance) {
  LogCapture log;
  // This test builds no AdWorld and relies on the engines of earlier tests being gone, since the
  // manager is looked up through the current engine.
  ASSERT_EQ(Engine::current(), nullptr);
  EXPECT_EQ(AdmobManager::Instance(), nullptr);
  AdmobManager::ShowInterstitial();  // no crash: nothing to show, nothing to request
  const std::string message = "An instance of is needed in the scene, but there is none.";
  // The two calls may log the message a different number of times, so the test asks for at least
  // one line and then checks that no other text was logged.
  EXPECT_GE(log.errors().size(), 1u);
  for (const auto& e : log.errors())
    EXPECT_EQ(e, message);
}

// ---- settings ----

TEST(AdSettingsTest, RunSwitchAndStoredSwitchBothTurnAdsOffQuietly) {
  struct Case {
    const char* what;
    bool runOff;
    int stored;  // -1: never written
    bool off;
  };
  // Either switch is enough to turn ads off. A stored 0 does not overrule the run switch, and a
  // stored value counts as off just when it is exactly 1, so 2 leaves ads on.
  const Case cases[] = {
      {"default", false, -1, false},  {"stored 0", false, 0, false},
      {"stored 1", false, 1, true},   {"stored 2 is not 1", false, 2, false},
      {"run switch", true, -1, true}, {"run switch and stored 0", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdWorld w;
    // A value of -1 skips the write, which tests the default of a store without the key.
    if (c.stored >= 0) w.engine->prefs().setInt(AdSettings::kDisabledKey, c.stored);
    AdSettings::of(*w.engine).setDisabled(c.runOff);
    EXPECT_EQ(AdSettings::of(*w.engine).disabled(), c.off);

    AdmobManager::Instance();
    VideoAdService& video = VideoAdService::of(*w.engine);
    video.start();
    // 400 frames of 1/64 s make 6.25 s.
    w.frames(400);  // far past both load delays
    AdmobManager::ShowInterstitial();
    EXPECT_EQ(video.isReady(), !c.off);
    video.show();
    // With ads on, the interstitial and the video make two shows. Both can follow each other at
    // once because a headless engine puts nothing on the screen that the second would have to wait
    // for.
    EXPECT_EQ(w.presenter().shownCount(), c.off ? 0 : 2);
    // Just the interstitial's path through the manager logs "ok"; the video counts as a show
    // without adding one.
    EXPECT_EQ(countOf(w.log.infos(), "ok"), c.off ? 0 : 1);
    if (c.off) {
      // An ad turned off by a switch has its own state, apart from Failed, and logs no error.
      EXPECT_EQ(AdmobManager::Instance()->interstitial()->state(), AdLoadState::Disabled);
    }
    EXPECT_TRUE(w.log.errors().empty());
  }
}

TEST(AdSettingsTest, StoredSwitchPersistsAndUnitHasADefault) {
  AdWorld w;
  AdSettings& settings = AdSettings::of(*w.engine);
  EXPECT_EQ(settings.interstitialUnitId(), AdSettings::kDefaultInterstitialUnit);
  // The same settings object gives the new unit straight away, so the id is read from the store
  // when asked for and not kept from an earlier call.
  w.engine->prefs().setString(AdSettings::kInterstitialUnitKey, "unit-from-store");
  EXPECT_EQ(settings.interstitialUnitId(), "unit-from-store");
  settings.setStoredDisabled(true);
  EXPECT_EQ(w.engine->prefs().getInt(AdSettings::kDisabledKey), 1);
  settings.setStoredDisabled(false);
  EXPECT_FALSE(settings.disabled());
}

// ---- showing ----

TEST(AdOverlayTest, HeadlessShowsNothingAndLogsTheShow) {
  AdWorld w;
  AdmobManager::Instance();
  ASSERT_TRUE(w.untilLoaded());
  // Counted after the manager exists and its ad is loaded, so a difference after the show could
  // come just from an overlay. The replacement interstitial is not a game object and does not
  // change the count.
  const std::size_t objects = w.engine->objectCount();
  AdmobManager::ShowInterstitial();
  EXPECT_EQ(w.engine->objectCount(), objects);
  EXPECT_FALSE(w.presenter().showing());
  EXPECT_TRUE(w.log.contains("ad shown: "));
}

TEST(AdOverlayTest, PanelCoversTheGameUntilTheCloseControlIsPressed) {
  // False asks for an engine that is not headless, which is what makes the presenter build a
  // panel.
  AdWorld w(false);
  AdmobManager::Instance();
  ASSERT_TRUE(w.untilLoaded());
  AdmobManager::ShowInterstitial();
  GameObject* panel = w.presenter().overlay();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->persistent());
  ASSERT_NE(w.presenter().onScreen(), nullptr);
  w.frames(1);  // lay the panel out

  // The backdrop takes a press anywhere on the screen, so nothing underneath gets it.
  EXPECT_EQ(w.engine->pointers().raycast({640, 360}), panel->findDescendant("backdrop"));
  GameObject* close = panel->findDescendant("backdrop/close");
  ASSERT_NE(close, nullptr);
  // The close control lies over the backdrop, which also takes presses, so it must be the one
  // found at its own centre or the ad could not be dismissed.
  EXPECT_EQ(w.engine->pointers().handlerAt(PointerSystem::centreOf(*close)), close);

  w.engine->pointers().pressAt(PointerSystem::centreOf(*close));
  // The press takes effect while a frame runs. After this frame the presenter no longer reports an
  // ad, and the panel's object is looked for one frame later, when it must be gone.
  w.frames(1);
  EXPECT_FALSE(w.presenter().showing());
  w.frames(1);
  EXPECT_EQ(w.engine->find("AdOverlay"), nullptr);
}

TEST(AdOverlayTest, ClosesByItselfAfterItsSecondsOfUnscaledTime) {
  AdWorld w(false);
  // Set before the show, this replaces the length the creative would give, so the test knows the
  // time: 63 frames are 0.984375 s and the 64th makes exactly 1 s.
  w.presenter().closeAfter = 1.0f;
  AdmobManager::Instance();
  ASSERT_TRUE(w.untilLoaded());
  w.engine->clock().setTimeScale(0.0f);  // a paused game does not hold the ad up
  AdmobManager::ShowInterstitial();
  ASSERT_TRUE(w.presenter().showing());
  w.frames(63);
  EXPECT_TRUE(w.presenter().showing());
  w.frames(1);
  EXPECT_FALSE(w.presenter().showing());
}

TEST(VideoAds, ReadyAfterTheDelayAndNotWhileAnAdIsOnScreen) {
  AdWorld w(false);
  VideoAdService& video = VideoAdService::of(*w.engine);
  // A quarter second is 16 frames of 1/64 s: 15 frames are too few and the 16th makes the video
  // ready.
  video.loadDelay = 0.25f;
  video.start();
  w.frames(15);
  EXPECT_FALSE(video.isReady());
  // An early show is dropped and not remembered; the count stays at zero until the second call.
  video.show();  // not ready: nothing
  EXPECT_EQ(w.presenter().shownCount(), 0);
  w.frames(1);
  ASSERT_TRUE(video.isReady());
  video.show();
  ASSERT_TRUE(w.presenter().showing());
  EXPECT_EQ(w.presenter().onScreen()->format, AdFormat::Video);
  // The video closes after its own length (6 s in the shipped creative); the next one has
  // loaded long before that but waits for the screen.
  w.frames(64 * 6 - 1);
  // 383 of the 384 frames in 6 s have run, so the video is in its last frame on the screen.
  EXPECT_TRUE(w.presenter().showing());
  EXPECT_FALSE(video.isReady());
  w.frames(1);
  EXPECT_FALSE(w.presenter().showing());
  // Readiness needs both a loaded video and a free screen. The load finished long ago, so closing
  // the ad is enough to make it true in the same frame.
  EXPECT_TRUE(video.isReady());
}

}  // namespace
