// The engine built in code: the throttle's dead zone and red line, the torque line, the drive
// force through the gear, the top speeds, gear selection, the gauge and the engine sound's pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "platform/util/random.hpp"
#include "tests/support/vehicle_test_support.hpp"

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// Torque line 0.05 x + 150 through (1000, 200) and (3000, 300): 300 N·m at the top 3000 rev/min.
struct EngineRig : VehicleWorld {
  explicit EngineRig(std::vector<float> ratios = {3.0f, 1.5f, -3.0f}) {
    GameObject& car = engine->createObject("car");
    sound = &car.addComponent<AudioSource>();
    gauge = &engine->createObject("throttleIndicator").addComponent<Image>();
    motor = &add<engineBehaviour>(car, [&](engineBehaviour& e) {
      e.data = {{1000.0f, 200.0f}, {3000.0f, 300.0f}};
      e.gearRatios = ratios;
      e.transmissionEfficiency = 0.7f;
    });
  }
  void throttle(float axis, int steps = 1) {
    engine->input().holdAxis("Vertical", axis);
    frames(steps, kStep);
  }
  float effectiveThrottle() const { return number(*motor, "_throttle"); }
  AudioSource* sound = nullptr;
  Image* gauge = nullptr;
  engineBehaviour* motor = nullptr;
};

TEST(Engine, ThrottleHasADeadZoneAndNoNegativeValues) {
  struct Case {
    float axis;
    float throttle;
  };
  for (const Case& c : std::vector<Case>{{-1.0f, 0.0f},
                                         {-0.3f, 0.0f},
                                         {0.01f, 0.0f},
                                         {0.011f, 0.011f},
                                         {0.5f, 0.5f},
                                         {0.95f, 0.95f}}) {
    EngineRig rig;
    rig.motor->setGearRatio(0);
    rig.throttle(c.axis);
    EXPECT_FLOAT_EQ(rig.effectiveThrottle(), c.throttle) << c.axis;
    EXPECT_FLOAT_EQ(rig.gauge->fillAmount(), c.throttle) << c.axis;
    // 300 N·m × throttle × 3 × 3.45 × 0.7 / 0.3 m
    EXPECT_NEAR(rig.motor->forceDrive(), 7245.0f * c.throttle, 1e-2f) << c.axis;
  }
}

TEST(Engine, FullThrottleIsASawtoothBetweenTheRedLineAndTheTop) {
  EngineRig rig;
  // The phase climbs 0.02 × 1.1764705 a step and wraps at 1 - 0.75.
  const std::vector<float> expected = {0.773529f, 0.797059f, 0.820588f, 0.844118f,
                                       0.867647f, 0.891176f, 0.914706f, 0.938235f,
                                       0.961765f, 0.985294f, 0.758824f, 0.782353f};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    rig.throttle(1.0f);
    EXPECT_NEAR(rig.effectiveThrottle(), expected[k], 1e-4f) << "step " << k + 1;
  }
}

TEST(Engine, RedLineBeginsAboveNinetyFivePercent) {
  EngineRig rig;
  for (int step = 0; step < 40; ++step) {
    rig.throttle(0.96f);
    EXPECT_GE(rig.effectiveThrottle(), 0.96f * 0.75f);
    EXPECT_LT(rig.effectiveThrottle(), 0.96f * 0.96f);
  }
  // The phase carries over a break in full throttle.
  const float phase = VehicleWorld::number(*rig.motor, "_redLineAccumulator");
  rig.throttle(0.5f, 5);
  EXPECT_FLOAT_EQ(VehicleWorld::number(*rig.motor, "_redLineAccumulator"), phase);
}

TEST(Engine, GearRatioSetsDriveForceAndTopSpeed) {
  struct Case {
    int index;
    float ratio;
    float force;     // at throttle 0.5
    float maxSpeed;  // km/h: 0.3 × 2π × 3000 × 60 / (ratio × 1000 × 3.45)
  };
  const std::vector<Case> cases = {
      {-1, 0.0f, 0.0f, 0.0f},  // no gear selected yet
      {0, 3.0f, 3622.5f, 32.7818f},    {1, 1.5f, 1811.25f, 65.5637f},
      {2, -3.0f, -3622.5f, -32.7818f},  // reverse
      {3, 0.0f, 0.0f, 0.0f},            // one past the end keeps the ratio (none)
  };
  for (const Case& c : cases) {
    EngineRig rig;
    rig.motor->setGearRatio(c.index);
    rig.throttle(0.5f);
    EXPECT_FLOAT_EQ(rig.motor->currentGearRatio(), c.ratio) << c.index;
    EXPECT_NEAR(rig.motor->forceDrive(), c.force, 1e-2f) << c.index;
    EXPECT_NEAR(rig.motor->maxSpeed(), c.maxSpeed, 1e-3f) << c.index;
    EXPECT_NEAR(rig.motor->maxSpeedInMs(), c.maxSpeed / 3.6f, 1e-3f) << c.index;
    // The second-to-last ratio gives the car's top speed.
    EXPECT_NEAR(rig.motor->maxTopSpeed(), 65.5637f, 1e-3f) << c.index;
  }
}

TEST(Engine, OutOfRangeGearKeepsTheSelectedRatio) {
  EngineRig rig;
  rig.motor->setGearRatio(1);
  for (int index : {3, 4, -1})
    rig.motor->setGearRatio(index);
  EXPECT_FLOAT_EQ(rig.motor->currentGearRatio(), 1.5f);
}

TEST(Engine, ThePedalTakesOverFromTheAxis) {
  EngineRig rig;
  auto& pedal = rig.engine->createObject("throttlePedal").addComponent<pedalBehaviour>();
  pedal.load = 0.4f;  // held still: nobody presses it, so it eases off by a step each frame
  rig.motor->setGearRatio(0);
  rig.throttle(1.0f);  // the axis is ignored
  EXPECT_FLOAT_EQ(rig.effectiveThrottle(), 0.4f);
  EXPECT_EQ(rig.motor->throttlePedal.get(), &pedal);
}

TEST(Engine, EngineSoundFluttersAroundTheThrottle) {
  EngineRig rig;
  Random::seed(11);
  std::vector<float> pitches;
  for (int step = 0; step < 20; ++step) {
    rig.throttle(0.5f);
    pitches.push_back(rig.sound->pitch);
    EXPECT_GE(rig.sound->pitch, (0.5f + 0.35f) * 0.5f);
    EXPECT_LE(rig.sound->pitch, (0.5f + 0.55f) * 0.5f);
  }
  EXPECT_NE(pitches.front(), pitches.back());  // a fresh draw every step
}

TEST(Engine, UnitConversions) {
  EXPECT_FLOAT_EQ(engineBehaviour::kmhToMs(72.0f), 20.0f);
  EXPECT_FLOAT_EQ(engineBehaviour::msToKmh(20.0f), 72.0f);
}

}  // namespace
