// Honest hitboxes: the offscreen render of level_1 outlines every collider and trigger where the
// physics shapes are (not where the sprites are), a highlighted pair in its own colour; through
// the headless runner F3 turns them on for good and a crash then holds its frame for half a
// second.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/hitbox_view.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/parking_runner.hpp"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb bytes(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

class LevelRender {
 public:
  LevelRender() {
    EngineConfig config;
    config.screen = {1280, 720, 96.0f};
    engine_ = std::make_unique<Engine>(gameRegistry(), config);
    RuntimeOptions options;
    options.memoryStore = true;
    installRuntime(*engine_, options);
    EXPECT_TRUE(engine_->scenes().loadScene("level_1"));
    std::string error;
    view_ = OffscreenView::create(*engine_, error);
    EXPECT_TRUE(view_) << error;
  }
  Engine& engine() { return *engine_; }

  // Runs a few frames (the physics world takes the shapes in at its first step) without the
  // canvas over the play view.
  RgbaPicture shoot() {
    if (GameObject* canvas = engine_->find("Canvas")) canvas->setActive(false);
    for (int i = 0; i < 3; ++i)
      engine_->runFrame(1.0f / 60.0f);
    return view_->capture();
  }

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<OffscreenView> view_;
};

// True when the pixel or one of its eight neighbours has the colour.
bool colourNear(const RgbaPicture& p, Vec2 screen, Rgb want) {
  const int cx = static_cast<int>(std::lround(screen.x));
  const int cy = p.height - static_cast<int>(std::lround(screen.y));
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      const std::uint8_t* px = &p.pixels[static_cast<std::size_t>(y * p.width + x) * 4];
      if (Rgb{px[0], px[1], px[2]} == want) return true;
    }
  return false;
}

bool onPicture(const RgbaPicture& p, Vec2 s) {
  return s.x >= 2 && s.y >= 2 && s.x < p.width - 2 && s.y < p.height - 2;
}

// The box's corners in world space, from the collider's own fields.
std::array<Vec2, 4> corners(const BoxCollider2D& box) {
  const Vec2 h = box.size * 0.5f;
  std::array<Vec2, 4> out;
  const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = local[i] + box.offset;
    out[i] = box.transform().transformPoint(Vec3(p.x, p.y, 0.0f)).xy();
  }
  return out;
}

TEST(HitboxOutlines, EveryColliderIsOutlinedWhereItsPhysicsShapeIs) {
  LevelRender level;
  Engine& engine = level.engine();
  HitboxView::of(engine).shown = true;
  // The car's collider is made smaller than its picture: the outline must follow the collider.
  GameObject* car = engine.find("car");
  ASSERT_TRUE(car);
  auto* carBox = car->getComponent<BoxCollider2D>();
  ASSERT_TRUE(carBox);
  const Vec2 pictureSize = carBox->size;
  carBox->size = {3.0f, 1.2f};
  carBox->refresh();
  const RgbaPicture shot = level.shoot();
  const Camera* camera = Camera::main(engine);
  ASSERT_TRUE(camera);
  auto toScreen = [&](Vec2 w) { return camera->worldToScreenPoint(Vec3(w.x, w.y, 0.0f)).xy(); };

  int checked = 0;
  const auto boxes = engine.findAll<BoxCollider2D>();
  ASSERT_GE(boxes.size(), 6u) << "four walls, the slot and the car";
  for (const BoxCollider2D* box : boxes) {
    const Rgb want = bytes(box->isTrigger ? HitboxView::kTriggerColor : HitboxView::kSolidColor);
    const auto c = corners(*box);
    for (int edge = 0; edge < 4; ++edge)
      for (float t : {0.25f, 0.5f, 0.75f}) {
        const Vec2 at = toScreen(c[edge] + (c[(edge + 1) % 4] - c[edge]) * t);
        if (!onPicture(shot, at)) continue;
        EXPECT_TRUE(colourNear(shot, at, want))
            << box->gameObject().path() << " edge " << edge << " at " << t;
        ++checked;
      }
    // Well inside the shape there is no outline.
    const Vec2 middle = toScreen((c[0] + c[2]) * 0.5f);
    if (onPicture(shot, middle)) {
      EXPECT_FALSE(colourNear(shot, middle, want)) << box->gameObject().path();
    }
  }
  EXPECT_GE(checked, 30);
  // Where the car's picture ends, past its smaller collider, nothing is outlined.
  const Vec2 pictureNose =
      toScreen(car->transform().transformPoint(Vec3(pictureSize.x * 0.5f, 0.0f, 0.0f)).xy());
  EXPECT_FALSE(colourNear(shot, pictureNose, bytes(HitboxView::kSolidColor)));
}

TEST(HitboxOutlines, AHighlightedPairShowsEvenWithTheOutlinesOff) {
  LevelRender level;
  Engine& engine = level.engine();
  auto* carBox = engine.find("car")->getComponent<BoxCollider2D>();
  auto* wallBox = engine.find("wallRight")->getComponent<BoxCollider2D>();
  auto* topBox = engine.find("wallTop")->getComponent<BoxCollider2D>();
  HitboxView::of(engine).highlight(carBox, wallBox);
  const RgbaPicture shot = level.shoot();
  const Camera* camera = Camera::main(engine);
  auto toScreen = [&](Vec2 w) { return camera->worldToScreenPoint(Vec3(w.x, w.y, 0.0f)).xy(); };
  const Rgb yellow = bytes(HitboxView::kHighlightColor);
  for (const BoxCollider2D* box : {carBox, wallBox}) {
    const auto c = corners(*box);
    for (int edge = 0; edge < 4; ++edge) {
      const Vec2 at = toScreen((c[edge] + c[(edge + 1) % 4]) * 0.5f);
      if (onPicture(shot, at)) {
        EXPECT_TRUE(colourNear(shot, at, yellow)) << "edge " << edge;
      }
    }
  }
  // Colliders that are not highlighted stay undrawn.
  const auto c = corners(*topBox);
  const Vec2 at = toScreen((c[0] + c[1]) * 0.5f);
  EXPECT_FALSE(colourNear(shot, at, bytes(HitboxView::kSolidColor)));
  EXPECT_FALSE(colourNear(shot, at, yellow));
}

// Level 1 driven flat out into the right-hand wall.
constexpr const char* kCrashDrive =
    "5 press /Canvas/readyButton\n170 hold /Canvas/controls/throttlePedal\n";

TEST(HitboxCrashFreeze, F3KeepsTheOutlinesOnAndACrashHoldsItsFrameForHalfASecond) {
  ParkingRunner runner("hitboxes");
  const char* kShown = "/car:hitboxesBehaviour.shown";
  const char* kFrozen = "/car:hitboxesBehaviour.frozen";
  struct Case {
    const char* what;
    std::string script;
    bool shownAtStart;
    int frozenFrames;
  };
  // Runs share the runner's store: F3's choice is still there for the second run.
  const Case cases[] = {
      {"outlines off", kCrashDrive, false, 0},
      {"F3 pressed", std::string("2 key f3 down\n3 key f3 up\n") + kCrashDrive, false, 25},
      {"stored from the F3 run", kCrashDrive, true, 25},
      {"F3 again turns them off", std::string("2 key f3 down\n3 key f3 up\n") + kCrashDrive, true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int frames = 520;
    const auto trace = runner.run("level_1", c.script, frames, {"/car", kShown, kFrozen});
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(frames) + 1);
    EXPECT_EQ(trace[1][kShown].get<bool>(), c.shownAtStart);
    int first = 0, count = 0;
    for (int f = 1; f <= frames; ++f)
      if (trace[f][kFrozen].get<bool>()) {
        if (!first) first = f;
        ++count;
      }
    // Half a second at 0.02 s a frame.
    EXPECT_EQ(count, c.frozenFrames);
    if (!c.frozenFrames) continue;
    ASSERT_GT(first, 170);
    EXPECT_GT(trace[first]["/car"][0].get<float>(), 15.0f) << "at the right-hand wall";
    // Frozen: neither the clock nor the car moves; then both go on.
    for (int f = first + 1; f < first + count; ++f) {
      EXPECT_EQ(trace[f]["time"], trace[first]["time"]) << "frame " << f;
      EXPECT_EQ(trace[f]["/car"], trace[first]["/car"]) << "frame " << f;
    }
    const int after = first + count + 1;
    EXPECT_GT(trace[after]["time"].get<float>(), trace[first]["time"].get<float>());
  }
}

}  // namespace
