// The follow camera (SmoothCamera2D), its smoothing step, and the screen shake.
#include <gtest/gtest.h>

#include <memory>

#include "app/runners/runtime.hpp"
#include "game/camera/screen_shake_behaviour.hpp"
#include "game/camera/smooth_camera_2d.hpp"
#include "game/camera/smooth_damp.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

using game_core::ScreenShakeBehaviour;

// The expected numbers follow from the change of -10: omega 2 times -10 times dt 0.5 adds another
// -10, and the sum of -20 is scaled by e. That leaves 10 - 20e, about 2.63, with a velocity of
// 20e, about 7.37. The 2.715 is 1 + 1 + 0.48 + 0.235, the usual polynomial in place of exp(x) at x
// = 1.
TEST(SmoothDamp, StepsAgainstHandWorkedValues) {
  // smoothTime 1, dt 0.5: omega 2, x 1, e = 1 / 2.715.
  const float e = 1.0f / 2.715f;
  const struct {
    Vec3 current, target, velocity;
    float smoothTime, dt;
    Vec3 out, velocityAfter;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {}, 1.0f, 0.5f, {10 - 20 * e, 0, 0}, {20 * e, 0, 0}},
      // Whole vectors: the same step along a diagonal.
      {{0, 0, 0},
       {10, -10, 0},
       {},
       1.0f,
       0.5f,
       {10 - 20 * e, -10 + 20 * e, 0},
       {20 * e, -20 * e, 0}},
      // dt = 0 stays put and keeps the velocity.
      {{1, 2, 3}, {10, 0, 0}, {4, 0, 0}, 0.15f, 0.0f, {1, 2, 3}, {4, 0, 0}},
      // A step that would pass the target lands on it and stops.
      {{0, 0, 0}, {10, 0, 0}, {1000, 0, 0}, 1.0f, 0.5f, {10, 0, 0}, {0, 0, 0}},
      // Already there: nothing moves.
      {{5, 5, 0}, {5, 5, 0}, {}, 0.15f, 0.02f, {5, 5, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // smoothDamp changes the velocity through its reference, so each row works on a copy and the
    // start value in the table stays as written.
    Vec3 v = c.velocity;
    const Vec3 out = smoothDamp(c.current, c.target, v, c.smoothTime, c.dt);
    EXPECT_NEAR(out.x, c.out.x, 1e-4f);
    EXPECT_NEAR(out.y, c.out.y, 1e-4f);
    EXPECT_NEAR(out.z, c.out.z, 1e-4f);
    EXPECT_NEAR(v.x, c.velocityAfter.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocityAfter.y, 1e-4f);
  }
}

// The first part takes one step with a smooth time of 0, which must practically arrive at once
// without a division by zero. The second part carries p and vel from step to step, as a real
// follow does.
TEST(SmoothDamp, ZeroSmoothTimeIsTreatedAsTinyAndNeverOvershoots) {
  Vec3 v;
  const Vec3 out = smoothDamp({0, 0, 0}, {10, 0, 0}, v, 0.0f, 1.0f / 60.0f);
  EXPECT_NEAR(out.x, 10.0f, 1e-3f);
  EXPECT_LE(out.x, 10.0f);
  // Approaching over many steps stays on the near side of the target.
  Vec3 p, vel;
  // 200 steps are 3.3 seconds, about 22 times the smooth time, so the rest of the way is far below
  // the tolerance checked after the loop. The assert stops at the first step that passes the
  // target.
  for (int i = 0; i < 200; ++i) {
    p = smoothDamp(p, {10, 0, 0}, vel, 0.15f, 1.0f / 60.0f);
    ASSERT_LE(p.x, 10.0f);
  }
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
}

// A 1280x640 screen: with orthographicSize 2.5 the view is 10 world units wide (w = 5).
struct CameraWorld {
  // Camera and follow sit on the same object, so moving that object moves the view. The car is
  // created but not set as the target, which lets a test look at the follow without one.
  CameraWorld() {
    EngineConfig config;
    config.screen = {1280, 640, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
    GameObject& camObject = engine->createObject("Main Camera");
    camObject.setTag("MainCamera");
    cam = &camObject.addComponent<Camera>();
    cam->orthographicSize = 2.5f;
    follow = &camObject.addComponent<SmoothCamera2D>();
    car = &engine->createObject("car");
  }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i)
      engine->runFrame(dt);
  }
  Vec3 camPos() const { return cam->transform().position(); }

  // The engine owns the objects behind the three raw pointers below, so they are valid for no
  // longer than it lives, and the car's pointer for no longer than the car.
  std::unique_ptr<Engine> engine;
  Camera* cam = nullptr;
  SmoothCamera2D* follow = nullptr;
  GameObject* car = nullptr;
};

TEST(SmoothCamera2D, FollowsTheTargetInXAndYWithinItsLimits) {
  CameraWorld w;
  w.follow->target = w.car;
  // The y range has to be opened here: limits of (0, 0) would hold the camera at y 0 and the car's
  // y of 3 could not be reached.
  w.follow->limitsOnY = {-100, 100};
  w.cam->transform().setPosition({10, 0, 0});
  w.car->transform().setPosition({12, 3, 0});
  w.frames(1);
  const Vec3 first = w.camPos();
  EXPECT_GT(first.x, 10.0f);
  EXPECT_LT(first.x, 12.0f) << "damped, not a jump";
  w.frames(120);
  EXPECT_NEAR(w.camPos().x, 12.0f, 1e-3f);
  EXPECT_NEAR(w.camPos().y, 3.0f, 1e-3f);
  EXPECT_EQ(w.camPos().z, 0.0f);
}

// The camera centre may move between half a view width, 5, and boundaryX - 5. For a level 32 wide
// that is 5 to 27, so a car at 100 leaves the camera at 27. For a level 6 wide the bounds cross, 5
// and 1: a position of -100 is below 5 and gives 5, while 100 is not, is above 1, and gives 1.
TEST(SmoothCamera2D, ClampCases) {
  const struct {
    const char* what;
    float boundaryX, carX, startX, expectX;
    Vec2 limitsY;
    float carY, expectY;
  } cases[] = {
      {"right border of a 32 wide level", 32, 100, 20, 27, {0, 0}, 4, 0},
      {"left border", 32, -100, 20, 5, {0, 0}, -4, 0},
      {"inside the level", 32, 16, 16, 16, {-1, 1}, 0.5f, 0.5f},
      {"y range of the level", 32, 16, 16, 16, {-1, 1}, 9, 1},
      // A level narrower than the view: below the lower bound gives it, anything else the upper.
      {"narrow level, from the left", 6, -100, 0, 5, {0, 0}, 0, 0},
      {"narrow level, from the right", 6, 100, 0, 1, {0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraWorld w;
    w.follow->target = w.car;
    w.follow->dampTime = 0.0f;  // lands at once, so one frame shows the clamp
    w.follow->boundarySize = {c.boundaryX, 24};
    w.follow->limitsOnY = c.limitsY;
    w.cam->transform().setPosition({c.startX, 0, -10});
    w.car->transform().setPosition({c.carX, c.carY, 0});
    w.frames(1);
    EXPECT_NEAR(w.camPos().x, c.expectX, 1e-3f);
    EXPECT_NEAR(w.camPos().y, c.expectY, 1e-3f);
    EXPECT_EQ(w.camPos().z, 0.0f) << "limitsOnZ left at (0, 0) holds z at 0";
    // No case sets limitsOnX. The follow works it out from boundarySize and the view width, and
    // these two checks read the result.
    EXPECT_NEAR(w.follow->limitsOnX.x, 5.0f, 1e-5f);
    EXPECT_NEAR(w.follow->limitsOnX.y, c.boundaryX - 5.0f, 1e-5f);
  }
}

TEST(SmoothCamera2D, DoesNothingWithoutATargetOrWhilePaused) {
  CameraWorld w;
  w.cam->transform().setPosition({-3, 40, -10});
  w.frames(5);
  EXPECT_EQ(w.camPos(), Vec3(-3, 40, -10)) << "no clamping either";
  // limitsOnX is still zero, which shows that without a target the frame ends before the limits
  // are worked out.
  EXPECT_EQ(w.follow->limitsOnX, Vec2(0, 0));

  w.follow->target = w.car;
  w.follow->limitsOnY = {-100, 100};
  // The z range must include -10 here, or the clamp itself would move the camera once the follow
  // ran and blur what the test is about.
  w.follow->limitsOnZ = {-10, 0};
  w.cam->transform().setPosition({10, 0, -10});
  w.car->transform().setPosition({15, 5, 0});
  w.engine->clock().setTimeScale(0.0f);
  w.frames(10);
  EXPECT_EQ(w.camPos(), Vec3(10, 0, -10));
  // The car goes while time still stands, so no frame with running time sees a live target. Were
  // it still followed, the three frames below would pull the camera towards (15, 5).
  w.engine->destroy(*w.car);
  w.engine->clock().setTimeScale(1.0f);
  w.frames(3);
  EXPECT_EQ(w.camPos(), Vec3(10, 0, -10)) << "a destroyed target stops the follow";
}

// Counts frames until the shake frees its semaphore, checking every offset on the way.
int shakeFrames(CameraWorld& w, ScreenShakeBehaviour& s, float dt, int limit = 1000) {
  // The semaphore is true while no shake runs, so the loop lasts as long as the shake. The limit
  // ends a shake that would not finish, and the count returned then equals the limit and fails the
  // caller's comparison.
  int n = 0;
  while (!s._semaphore && n < limit) {
    EXPECT_LE((w.camPos() - s._initialPosition).length(), s.shakeAmount + 1e-4f);
    w.frames(1, dt);
    ++n;
  }
  return n;
}

TEST(ScreenShake, ZeroBudgetRestoresAtOnce) {
  CameraWorld w;
  w.cam->transform().setPosition({3, 4, -10});
  auto& s = w.engine->createObject("shaker").addComponent<ScreenShakeBehaviour>();
  // Enabling started a shake of length 0: done in the same call.
  EXPECT_TRUE(s._semaphore);
  // Nothing here assigned camTransform: the behaviour found the main camera by itself when it was
  // added.
  EXPECT_EQ(s.camTransform.get(), &w.cam->gameObject());
  EXPECT_EQ(w.camPos(), Vec3(3, 4, -10));
  s.OnShake();
  EXPECT_TRUE(s._semaphore);
  EXPECT_EQ(w.camPos(), Vec3(3, 4, -10));
}

// The budget falls by dt times decreaseFactor per frame, so the length is shake / (factor * dt): 1
// / (2 * 0.02) is 25 frames. One frame of tolerance covers the immediate first step and the
// rounding of 0.02.
TEST(ScreenShake, LengthIsBudgetOverFactorAndTheCameraGoesBack) {
  const struct {
    float shake, factor;
    int expectFrames;  // at 50 frames per second
  } cases[] = {{1, 1, 50}, {1, 2, 25}, {0.5f, 1, 25}};
  for (const auto& c : cases) {
    CameraWorld w;
    w.cam->transform().setPosition({3, 4, -10});
    auto& s = w.engine->createObject("shaker").addComponent<ScreenShakeBehaviour>();
    // The shake started by adding the component has already ended with length 0, so these values
    // first count for the OnShake call below.
    s.shake = c.shake;
    s.decreaseFactor = c.factor;
    w.frames(1, 0.02f);  // a frame delta for the first step to use
    s.OnShake();
    EXPECT_FALSE(s._semaphore);
    EXPECT_NE(w.camPos(), Vec3(3, 4, -10)) << "the first jolt is immediate";
    const int n = shakeFrames(w, s, 0.02f);
    EXPECT_NEAR(n, c.expectFrames, 1) << c.shake << " / " << c.factor;
    EXPECT_EQ(w.camPos(), Vec3(3, 4, -10));
  }
}

// A budget of 1 lasts 50 frames of 0.02 s. Ten are used before the second call, so about 40 must
// be left. A restart would leave about 50, and a budget that ran on during the pause would be
// spent long before its 200 frames were over.
TEST(ScreenShake, ASecondCallDoesNotExtendAndAPauseHoldsTheBudget) {
  CameraWorld w;
  auto& s = w.engine->createObject("shaker").addComponent<ScreenShakeBehaviour>();
  s.shake = 1;
  w.frames(1, 0.02f);
  s.OnShake();
  w.frames(10, 0.02f);
  s.OnShake();  // ignored
  w.engine->clock().setTimeScale(0.0f);
  w.frames(200, 0.02f);
  EXPECT_FALSE(s._semaphore) << "no budget used while time stands still";
  w.engine->clock().setTimeScale(1.0f);
  const int rest = shakeFrames(w, s, 0.02f);
  EXPECT_NEAR(rest, 40, 1);
  EXPECT_EQ(w.camPos(), Vec3(0, 0, 0));
}

TEST(ScreenShake, SceneDataStartsShakesThroughOnShake) {
  CameraWorld w;
  ASSERT_TRUE(w.engine->scenes().loadSceneFromText("shake", R"({"objects":[
    {"name":"cam","transform":{"position":[1,1]},"components":[{"kind":"Camera"}]},
    {"name":"shaker","components":[{"kind":"ScreenShakeBehaviour","camTransform":"/cam",
      "onEnableShake":false,"shake":0.1,"shakeAmount":0.2}]}]})"));
  GameObject* shaker = w.engine->find("shaker");
  ASSERT_NE(shaker, nullptr);
  auto* s = shaker->getComponent<ScreenShakeBehaviour>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->_semaphore) << "a camera set by the scene starts free";
  // With onEnableShake false these frames must leave the camera where the scene put it. The
  // position has two numbers in the scene text and reads back with z 0.
  w.frames(3);
  EXPECT_EQ(w.engine->find("cam")->transform().position(), Vec3(1, 1, 0));
  s->OnShake();
  EXPECT_FALSE(s->_semaphore);
  // A budget of 0.1 lasts about 5 frames of 0.02 s, so 10 frames are enough for the shake to end
  // and put the camera back.
  w.frames(10, 0.02f);
  EXPECT_TRUE(s->_semaphore);
  EXPECT_EQ(w.engine->find("cam")->transform().position(), Vec3(1, 1, 0));
}

}  // namespace
