// The frame cap and the idle rate: the pacer's periods for each cap and its drop to the idle
// rate after still frames, and the frame signature that tells a still frame from a changed one
// on a real scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "backends/sdl/frame_pacer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/frame_signature.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text_label.hpp"

namespace {

// Checks the two halves of idling separately: the pacer, fed made-up signatures, and
// frameSignature, run on a loaded level. The pacer takes a signature and an input flag for each
// shown frame; repeats of the signature without input count towards idling, and a new signature or
// input ends it. The second test shows that the signature repeats for an untouched scene and
// differs after each kind of visible change.
TEST(FramePacer, CapsTheRateAndDropsToTheIdleRateWhileNothingChanges) {
  struct Case {
    int cap;
    double period;
  };
  // Both nonzero caps lie below the display rate of 75 set here; a cap of 0 falls back to that
  // rate, hence 1/75.
  for (const Case& c : {Case{30, 1.0 / 30}, Case{60, 1.0 / 60}, Case{0, 1.0 / 75}}) {
    SCOPED_TRACE("cap " + std::to_string(c.cap));
    FramePacer pacer;
    pacer.setDisplayRate(75);
    pacer.setCap(c.cap);
    // The first signature has nothing to match, so this frame is not a still one. The loop then
    // adds one still frame fewer than needed, and the single call after it tips the pacer into
    // idling.
    pacer.frameShown(1, false);
    EXPECT_DOUBLE_EQ(pacer.framePeriod(), c.period);
    for (int i = 0; i < FramePacer::kStillFramesBeforeIdle - 1; ++i)
      pacer.frameShown(1, false);
    EXPECT_FALSE(pacer.idle()) << "one still frame short";
    pacer.frameShown(1, false);
    EXPECT_TRUE(pacer.idle());
    EXPECT_DOUBLE_EQ(pacer.framePeriod(), 1.0 / FramePacer::kIdleRate);
    // Input or a change on screen brings the full rate back at once.
    pacer.frameShown(1, true);
    EXPECT_FALSE(pacer.idle());
    EXPECT_DOUBLE_EQ(pacer.framePeriod(), c.period);
    // The input frame carried the same signature yet reset the count, so it takes the full number
    // of still frames again.
    for (int i = 0; i < FramePacer::kStillFramesBeforeIdle; ++i)
      pacer.frameShown(1, false);
    EXPECT_TRUE(pacer.idle());
    // A new signature without input, the other way out of idling.
    pacer.frameShown(2, false);
    EXPECT_FALSE(pacer.idle());
  }
}

TEST(FrameSignature, StaysForAStillFrameAndChangesWithWhatIsShown) {
  EngineConfig config;
  config.screen = {1280, 720, 96.0f};
  Engine engine(gameRegistry(), config);
  RuntimeOptions options;
  options.memoryStore = true;
  installRuntime(engine, options);
  ASSERT_TRUE(engine.scenes().loadScene("level_1"));
  engine.runFrame(1.0f / 60.0f);
  engine.runFrame(1.0f / 60.0f);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // Each lambda looks its object up when called, and the changes pile up on one engine, so every
  // pass takes its own signature first.
  const Change changes[] = {
      {"the car moves a millimetre",
       [&] {
         Transform& t = engine.find("car")->transform();
         t.setPosition(t.position() + Vec3(0.001f, 0.0f, 0.0f));
       }},
      {"a sprite's colour",
       [&] { engine.find("car")->getComponent<SpriteRenderer>()->color.a = 0.5f; }},
      {"a label's text",
       [&] {
         for (TextLabel* label : engine.findAll<TextLabel>()) {
           label->setText(label->text + "!");
           break;
         }
       }},
      {"an image's fill",
       [&] {
         for (Image* image : engine.findAll<Image>()) {
           // Picks a value that always differs from the present one: a full image goes to 0.25, an
           // empty one to 0.75.
           image->setFillAmount(image->fillAmount() > 0.5f ? 0.25f : 0.75f);
           break;
         }
       }},
      {"a button hidden", [&] { engine.find("readyButton")->setActive(false); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const auto before = frameSignature(engine);
    EXPECT_EQ(frameSignature(engine), before) << "the same frame twice";
    c.make();
    // No frame runs after the change, so the signature has to be worked out from the components'
    // present state.
    EXPECT_NE(frameSignature(engine), before);
  }
}

}  // namespace
