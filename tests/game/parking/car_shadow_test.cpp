// The car's shadow on a real car (steering geometry, engine and forces, driven by the "Vertical"
// axis): it stays while the car stands or reverses, drifts at up to speedShadow per second while
// it drives forwards, and stops at the upper limit.
#include <gtest/gtest.h>

#include "game/parking/car_shadow_behaviour.hpp"
#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "tests/support/store_scene.hpp"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

struct ShadowScene : StoreScene {
  ShadowScene() {
    car = &engine->createObject("car");
    car->setActive(false);
    auto& geometry = car->addComponent<AckermannSteeringGeometry>();
    geometry.data = {{0.0f, 0.2f}, {1.0f, 0.6f}};
    drive = &car->addComponent<engineBehaviour>();
    drive->data = {{1000.0f, 150.0f}, {5000.0f, 250.0f}};
    drive->gearRatios = {3.0f, -3.0f};
    drive->transmissionEfficiency = 0.7f;
    forces = &car->addComponent<forcesBehaviour>();
    GameObject& o = engine->createObject("shadow", car);
    o.transform().setLocalPosition(Vec3(0, 0, 0.5f));
    shadow = &o.addComponent<carShadowBehaviour>();
    car->setActive(true);
  }
  void frames(int n) { StoreScene::frames(n, kFrame); }
  Vec3 at() const { return shadow->transform().localPosition(); }

  GameObject* car = nullptr;
  engineBehaviour* drive = nullptr;
  forcesBehaviour* forces = nullptr;
  carShadowBehaviour* shadow = nullptr;
};

TEST(CarShadow, DriftsOnlyWhileDrivingForwardsAndStopsAtTheLimit) {
  ShadowScene s;
  s.frames(30);  // no gear yet: the car stands
  EXPECT_EQ(s.forces->speed(), 0.0f);
  EXPECT_EQ(s.at(), Vec3(0, 0, 0.5f));

  s.drive->setGearRatio(1);  // reverse
  s.engine->input().holdAxis("Vertical", 1.0f);
  s.frames(60);
  ASSERT_LT(s.forces->speed(), -0.5f);
  EXPECT_EQ(s.at(), Vec3(0, 0, 0.5f));

  s.forces->setForcesToZero();
  s.drive->setGearRatio(0);
  float previous = 0.0f;
  for (int f = 0; f < 64; ++f) {
    const float before = s.forces->speed();
    s.frames(1);
    const float speed = s.forces->speed();
    // The shadow sees this frame's speed or the one before: the step lies between the two rates.
    const float lo = mathf::clamp(std::fmin(before, speed) / 10.0f, 0.0f, 1.0f) * 0.1f * kFrame;
    const float hi = mathf::clamp(std::fmax(before, speed) / 10.0f, 0.0f, 1.0f) * 0.1f * kFrame;
    const float step = s.shadow->posX - previous;
    EXPECT_GE(step, lo - 1e-7f) << f;
    EXPECT_LE(step, hi + 1e-7f) << f;
    EXPECT_EQ(s.shadow->posY, s.shadow->posX);
    previous = s.shadow->posX;
  }
  EXPECT_GT(s.shadow->posX, 0.0f);
  EXPECT_EQ(s.at().z, 0.5f);
  s.frames(64 * 60);
  EXPECT_EQ(s.shadow->posX, 0.1f);
  EXPECT_EQ(s.at(), Vec3(0.1f, 0.1f, 0.5f));
}

TEST(CarShadow, AShadowWithoutForcesStaysPut) {
  StoreScene scene;
  GameObject& car = scene.engine->createObject("car");
  GameObject& o = scene.engine->createObject("shadow", &car);
  o.transform().setLocalPosition(Vec3(0.3f, 0.2f));
  auto& shadow = o.addComponent<carShadowBehaviour>();
  scene.frames(10, kFrame);
  EXPECT_EQ(shadow.posX, 0.0f);
  EXPECT_EQ(o.transform().localPosition(), Vec3(0.3f, 0.2f));
}

}  // namespace
