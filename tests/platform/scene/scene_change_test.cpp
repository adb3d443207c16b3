// Scene changes through the loading scene, the scene button and the fade panels, on the real
// scene loader (background loads included) with scene files written by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "game/menus/fade_panel_behaviour.hpp"
#include "game/menus/level_manager.hpp"
#include "game/menus/load_scene.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/ui/toast.hpp"
#include "platform/util/log.hpp"
#include "tests/support/menu_world.hpp"

namespace {

// Asks for scene changes, runs frames until the wanted scene is active and checks what they left:
// the active scene, marker objects, loading bar, toasts and log. The fixture's tests start on
// `start`, loaded from a file SetUp has just written, and a change through the loader passes
// `loading` on the way to its target. Frames run through runUntil also check that the target is
// held back until its load is far enough. The fade tests build a panel by hand in a world of their
// own and step it with frames of known length.
int countNamed(const Engine& engine, const std::string& name) {
  int n = 0;
  for (const GameObject* root : engine.roots())
    n += root->name() == name && !root->destroyed();
  return n;
}

class SceneChange : public ::testing::Test {
 protected:
  void SetUp() override {
    w.scene("start", R"({"name": "startMarker"})");
    w.scene("loading", R"({"name": "loadingMarker"})");
    w.scene("target", R"({"name": "targetMarker"})");
    ASSERT_TRUE(w.load("start"));
  }

  // Runs frames until `scene` is active (at most `limit`); returns the scene of each frame.
  std::vector<std::string> runUntil(const std::string& scene, int limit = 5000) {
    std::vector<std::string> seen;
    // The test for an empty list makes at least one frame run even when `scene` is already active,
    // so callers may use back(). Reaching the limit is not reported here: callers must check the
    // last name themselves.
    for (int i = 0; i < limit && (seen.empty() || seen.back() != scene); ++i) {
      w.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // files are read off-thread
      seen.push_back(w.active());
      checkHeldBack();
    }
    return seen;
  }

  // While the target's load is below the threshold it must not be let in.
  void checkHeldBack() {
    const LevelManager* manager = LevelManager::Instance();
    const AsyncSceneLoad* load = manager ? manager->targetLoad() : nullptr;
    // There is nothing to check before the loader exists, before it has begun the target's load,
    // or once that load is done, when activation has rightly been allowed.
    if (load && !load->isDone() && load->progress() < LevelManager::kActivationProgress) {
      EXPECT_FALSE(load->allowSceneActivation) << "let in at " << load->progress();
    }
  }

  MenuWorld w;
};

TEST_F(SceneChange, LoadPassesThroughLoadingAndKeepsOneLoaderAlive) {
  w.frames(1);
  EXPECT_EQ(countNamed(*w.engine, "LevelManager"), 0) << "made only when first used";
  LevelManager::Load("target");
  // The name is known as soon as Load returns, before any frame has run.
  EXPECT_EQ(LevelManager::loadingLevel(), "target");
  const std::vector<std::string> seen = runUntil("target");
  ASSERT_EQ(seen.back(), "target");
  // start (until the loading scene is read), then loading for at least one frame, then target.
  const auto firstLoading = std::find(seen.begin(), seen.end(), "loading");
  ASSERT_NE(firstLoading, seen.end());
  // The frames must form three unbroken runs. The second check stops at end() - 1 because runUntil
  // ends on the first `target` frame, which is therefore the last entry and the only one of its
  // name.
  EXPECT_TRUE(std::all_of(seen.begin(), firstLoading, [](auto& s) { return s == "start"; }));
  EXPECT_TRUE(std::all_of(firstLoading, seen.end() - 1, [](auto& s) { return s == "loading"; }));
  EXPECT_NE(w.find("targetMarker"), nullptr);
  EXPECT_EQ(w.find("loadingMarker"), nullptr);
  EXPECT_EQ(countNamed(*w.engine, "LevelManager"), 1);
  EXPECT_NE(LevelManager::Instance()->targetLoad(), nullptr);
  EXPECT_TRUE(LevelManager::Instance()->targetLoad()->isDone());

  // A second change reuses the same loader object.
  const GameObject* loader = w.find("LevelManager");
  // The way back also passes through a full scene replacement twice, so an equal address and a
  // count of one show that the loader outlives the scenes rather than being made again.
  LevelManager::Load("start");
  EXPECT_EQ(runUntil("start").back(), "start");
  EXPECT_EQ(w.find("LevelManager"), loader);
  EXPECT_EQ(countNamed(*w.engine, "LevelManager"), 1);
}

TEST_F(SceneChange, AFailedLoadGoesBackToTheSceneItStartedFromAndSaysSo) {
  w.scene("broken", R"({"name": 5})");
  // One target has no file at all, the other has a file that is refused because a name must be a
  // string. Both must end the same way.
  for (const std::string target : {"no_such_scene", "broken"}) {
    SCOPED_TRACE(target);
    LogCapture log;
    LevelManager::Load(target);
    ASSERT_EQ(runUntil("loading").back(), "loading");
    // This wait starts on the loading scene and allows only 50 frames, so a loader that stayed
    // there after a failure would fail here rather than hang.
    EXPECT_EQ(runUntil("start", 50).back(), "start");
    EXPECT_NE(w.find("startMarker"), nullptr);
    const ToastBehaviour* message = shownToast(*w.engine);
    ASSERT_NE(message, nullptr);
    const TextLabel* text = message->label.get();
    EXPECT_NE(text->text.find(target), std::string::npos) << text->text;
    EXPECT_TRUE(log.contains(target));
  }
  // The message stays over the scene for its seconds of unscaled time, paused or not.
  w.engine->clock().setTimeScale(0.0f);
  // With scaled time stopped only unscaled time can end the toast: it is still there after 60
  // frames and gone after 300 in total.
  w.frames(60);
  EXPECT_NE(shownToast(*w.engine), nullptr);
  w.frames(240);
  EXPECT_EQ(shownToast(*w.engine), nullptr);
}

TEST_F(SceneChange, TheLoadingBarStartsEmptyAndOnlyRises) {
  // This replaces the plain loading scene written by SetUp, so it has to come before Load. The
  // text is a list of objects without the brackets around it, which is why two roots can stand
  // side by side.
  w.scene("loading", R"({"name": "indicator", "components": [{"kind":
      "loadingProgressBehaviour", "bar": "/Canvas/fill"}]},
    {"name": "Canvas", "components": [{"kind": "RectTransform"}, {"kind": "Canvas"}],
     "children": [{"name": "fill", "components": [{"kind": "RectTransform"},
       {"kind": "Image", "fillMethod": "Horizontal"}]}]})");
  LevelManager::Load("target");
  std::vector<float> shown;  // the bar as each frame on the loading scene left it to be drawn
  for (int i = 0; i < 5000 && w.active() != "target"; ++i) {
    w.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The bar exists only in the loading scene, so it is looked up only while that scene is
    // active.
    if (w.active() == "loading") shown.push_back(w.component<Image>("fill").fillAmount());
  }
  ASSERT_EQ(w.active(), "target");
  ASSERT_FALSE(shown.empty());
  // An exact 0 on the first recorded frame means the bar was reset before that frame ended; a
  // reset one frame late would leave a full bar here. The order check below accepts equal
  // neighbours, so the bar may stand still but not fall.
  EXPECT_EQ(shown.front(), 0.0f) << "the scene's own bar is full";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(SceneChange, ASceneButtonLoadsAtOnceOrThroughTheLoader) {
  // `now` switches the loader off, while `later` leaves the field out and so also covers its
  // default.
  w.scene("buttons", R"({"name": "now", "components": [{"kind": "loadScene",
      "sceneName": "target", "loadSceneAsync": false}]},
    {"name": "later", "components": [{"kind": "loadScene", "sceneName": "target"}]})");
  ASSERT_TRUE(w.load("buttons"));
  w.frames(1);
  w.component<loadScene>("now").OnClick();
  EXPECT_EQ(w.active(), "target") << "outside a frame the change is at once";
  EXPECT_EQ(countNamed(*w.engine, "LevelManager"), 0);

  // The first press replaced the scene that held the buttons, so it has to be loaded again before
  // the second.
  ASSERT_TRUE(w.load("buttons"));
  w.component<loadScene>("later").OnClick();
  const auto seen = runUntil("target");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "loading"), seen.end());
}

TEST_F(SceneChange, AnAdButtonShowsTheReadyVideoAsksForTheInterstitialAndLoads) {
  w.scene("buttons", R"({"name": "next", "components": [{"kind": "loadScene",
      "sceneName": "target", "showAd": true}]})");
  // Without options this copies the files directly in the folder, not its subfolders. It is done
  // before the service is first asked for.
  std::filesystem::copy(std::filesystem::path(PARKING_ASSET_DIR) / "ads", w.folder.path() / "ads");
  ASSERT_TRUE(w.load("buttons"));
  VideoAdService& video = VideoAdService::of(*w.engine);
  // With no delay set before start, two frames are enough for the video to be ready.
  video.loadDelay = 0.0f;
  video.start();
  w.frames(2);
  ASSERT_TRUE(video.isReady());
  {
    // Before the first won level the press only loads.
    LogCapture log;
    w.component<loadScene>("next").OnClick();
    EXPECT_FALSE(log.contains("ad shown: ")) << "no ad for a player who has won nothing yet";
    EXPECT_TRUE(video.isReady()) << "the video waits for a later press";
    ASSERT_EQ(runUntil("target").back(), "target");
    ASSERT_TRUE(w.load("buttons"));
  }
  // The same press is now made with a stored level of 2, where the earlier one had no stored
  // level. That is the only change between them, so it is what lets the ad through.
  w.engine->prefs().setInt("level", 2);
  // A new capture keeps the log of the earlier press out of the checks below.
  LogCapture log;
  w.component<loadScene>("next").OnClick();
  EXPECT_TRUE(log.contains("ad shown: video_night_drive")) << "the ready video is shown";
  EXPECT_NE(w.find("AdmobManager"), nullptr) << "the interstitial was asked for";
  EXPECT_EQ(LevelManager::loadingLevel(), "target");
  EXPECT_EQ(runUntil("target").back(), "target");
}

// ---- fade panels ----

struct FadeCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  float fadeTime;
  bool withImage, withText;
  float hiddenAfter;  // seconds of scaled time
};

class FadeOut : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeOut, StepsTheImageDownNineTimesAndHidesThePanel) {
  const FadeCase c = GetParam();
  MenuWorld w;
  GameObject& panel = w.engine->createObject("panel");
  // The panel is switched off while it is put together, so that the fade starts at setActive(true)
  // with its fields already set and its image and text in place.
  panel.setActive(false);
  Image* image = c.withImage ? &panel.addComponent<Image>() : nullptr;
  TextLabel* text = c.withText ? &panel.addComponent<TextLabel>() : nullptr;
  auto& fade = panel.addComponent<FadePanelBehaviour>();
  fade.fadeTime = c.fadeTime;
  fade.fadeInFlag = false;
  panel.setActive(true);
  std::vector<float> alphas;
  if (image) alphas.push_back(image->crossFadeValue());
  // 1/128 is exact in binary, so the clock adds up without rounding. For a fadeTime of 1.25 a wait
  // is 0.125 s or 16 frames, and nine waits are 144 frames or 1.125 s.
  const float dt = 1.0f / 128.0f;  // the waits (fadeTime / 10) are whole frames
  // -1 stands for not hidden yet. With a fadeTime of 0 or less the panel must already be off when
  // setActive(true) returns: hiding it one frame later would give 1/128, outside the tolerance of
  // half a frame.
  float hiddenAt = panel.activeSelf() ? -1.0f : 0.0f;
  for (int i = 0; i < 1000 && hiddenAt < 0.0f; ++i) {
    w.frames(1, dt);
    // Only changes are kept, so the list holds one entry for each step and not one for each frame.
    if (image && image->crossFadeValue() != alphas.back())
      alphas.push_back(image->crossFadeValue());
    if (!panel.activeSelf()) hiddenAt = w.engine->clock().time();
  }
  EXPECT_NEAR(hiddenAt, c.hiddenAfter, 0.5f * dt);  // 0.9 x fadeTime, after nine waits
  if (image) {
    // Nine entries from 0.9 down to about 0.1 fit only if the first step is taken during
    // setActive(true), before the first entry is recorded. The ninth wait then ends in hiding the
    // panel, not in another step.
    EXPECT_EQ(alphas.size(), c.fadeTime > 0.0f ? 9u : 1u);  // 0.9, 0.8 ... just under 0.1
    EXPECT_GT(alphas.back(), 0.09f) << "the image never reaches 0";
    if (c.fadeTime > 0.0f) {
      EXPECT_LT(alphas.back(), 0.1f);
    } else {
      EXPECT_EQ(alphas.back(), 1.0f);
    }
  }
  if (text) {
    EXPECT_EQ(text->crossFadeValue(), 1.0f) << "only the image fades out";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeOut,
                         ::testing::Values(FadeCase{"one_and_a_quarter", 1.25f, true, true, 1.125f},
                                           FadeCase{"two_and_a_half", 2.5f, true, false, 2.25f},
                                           FadeCase{"nothing_to_fade", 1.25f, false, false, 1.125f},
                                           FadeCase{"zero_time", 0.0f, true, false, 0.0f},
                                           FadeCase{"negative_time", -1.0f, true, true, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FadeIn, StartsImageAndTextJustVisibleAndFadesThemInOnScaledTime) {
  MenuWorld w;
  GameObject& panel = w.engine->createObject("panel");
  panel.setActive(false);
  Image& image = panel.addComponent<Image>();
  TextLabel& text = panel.addComponent<TextLabel>();
  // fadeInFlag is left at its default, which is to fade in.
  panel.addComponent<FadePanelBehaviour>().fadeTime = 0.5f;
  panel.setActive(true);
  EXPECT_EQ(image.crossFadeValue(), 0.01f);
  EXPECT_EQ(text.crossFadeValue(), 0.01f);
  w.engine->clock().setTimeScale(0.0f);
  w.frames(10);
  EXPECT_EQ(image.crossFadeValue(), 0.01f) << "a paused game holds the fade";
  w.engine->clock().setTimeScale(1.0f);
  w.frames(10, 0.025f);
  // Ten frames of 0.025 s are half of the 0.5 s fade, so the value is halfway from 0.01 to 1: 0.01
  // + 0.5 x 0.99 = 0.505.
  EXPECT_NEAR(image.crossFadeValue(), 0.505f, 0.01f);
  w.frames(20, 0.025f);
  // The frames now add up to 0.75 s, past the end of the fade, so an exact 1 shows that the value
  // stops there.
  EXPECT_EQ(image.crossFadeValue(), 1.0f);
  EXPECT_EQ(text.crossFadeValue(), 1.0f);
  EXPECT_TRUE(panel.activeSelf()) << "a fade-in panel stays";
}

}  // namespace
