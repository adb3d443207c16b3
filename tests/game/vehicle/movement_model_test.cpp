// The movement model on a car built in code with its steering geometry, engine and forces: the
// heading along the turning circle, the placement of the car, and collisions reported by tag
// through a real Box2D world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "game/vehicle/movement_behaviour.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "tests/support/vehicle_test_support.hpp"

namespace {

// Runs a complete car through simulated frames and compares its heading, position and recorded
// events with values worked out by hand. The held axes feed the engine and the steering geometry,
// the forces turn drive into speed, and the movement turns speed and turning radius into heading
// and position. Tests that need a constant speed first let the car settle at its 5 m/s limit, then
// measure over a known number of frames. The collision test holds no axis and places the car by
// hand.
constexpr float kFrame = 0.02f;
// A top speed of 18 km/h (5 m/s): 0.3 × 2π × 3000 × 60 / (18 × 1000 × 3.45).
constexpr float k18kmh = 5.4636393f;
// Full-lock fraction that puts the centre 10 m away at 5 m/s (the speed limit lies beyond full
// lock there): 1.36 / tan(25.4711° × x) + 0.945 = 10.
constexpr float kTenMetreInput = 0.335348f;

struct MovingCar : VehicleWorld {
  explicit MovingCar(float initialRotation = 0.0f, Vec2 at = {}) {
    car = &engine->createObject("car");
    car->transform().setPosition(at);
    geometry = &add<AckermannSteeringGeometry>(*car, [](AckermannSteeringGeometry& g) {
      g.data = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    });
    motor = &add<engineBehaviour>(*car, [](engineBehaviour& e) {
      e.data = {{1000.0f, 200.0f}, {3000.0f, 300.0f}};
      // Equal and opposite ratios give gears 0 and 1 the same 5 m/s limit, forwards and in
      // reverse. Index 0 is also the second-to-last ratio, from which the engine takes the car's
      // top speed.
      e.gearRatios = {k18kmh, -k18kmh};
      e.transmissionEfficiency = 0.7f;
    });
    forces = &add<forcesBehaviour>(*car, [](forcesBehaviour&) {});
    movement = &add<movementBehaviour>(*car, [&](movementBehaviour& m) {
      m.initialRotation = initialRotation;
      // The listeners capture this, so a rig must stay where it was built. Each call appends an
      // entry, so an event raised twice would show.
      m.accidentEvent.addListener([this] { events.push_back("accident"); });
      m.youLoseEvent.addListener([this] { events.push_back("lose"); });
    });
    // Without a selected gear the ratio is 0 and full throttle gives no force.
    motor->setGearRatio(0);
  }
  void drive(float throttle, float steer, int count) {
    engine->input().holdAxis("Vertical", throttle);
    engine->input().holdAxis("Horizontal", steer);
    frames(count, kFrame);
  }
  float state(const char* name) const { return number(*movement, name); }
  GameObject* car = nullptr;
  AckermannSteeringGeometry* geometry = nullptr;
  engineBehaviour* motor = nullptr;
  forcesBehaviour* forces = nullptr;
  movementBehaviour* movement = nullptr;
  std::vector<std::string> events;
};

TEST(Movement, HeadingTurnsAtSpeedOverRadiusTowardsTheSteering) {
  struct Case {
    const char* what;
    int gear;
    float steer;
    float ratePerSecond;  // of the heading, counter-clockwise positive
  };
  const std::vector<Case> cases = {
      {"5 m/s on a 10 m circle to the right", 0, kTenMetreInput, -0.5f},
      {"the same to the left", 0, -kTenMetreInput, 0.5f},
      {"reversing with the wheels to the right swings the other way", 1, kTenMetreInput, 0.5f},
      {"straight wheels: radius 0, no turn", 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    MovingCar rig;
    rig.motor->setGearRatio(c.gear);
    rig.drive(1.0f, c.steer, 150);  // settles at the speed limit
    ASSERT_NEAR(std::fabs(rig.forces->speed()), 5.0f, 1e-3f) << c.what;
    const float before = rig.movement->heading();
    // 50 frames of 0.02 s make one second, so the difference in heading is the rate itself: 5 m/s
    // / 10 m = 0.5 rad/s.
    rig.drive(1.0f, c.steer, 50);
    EXPECT_NEAR(rig.movement->heading() - before, c.ratePerSecond, 2e-3f) << c.what;
    const float radius = rig.state("_currentTurningRadius");
    // Straight wheels report radius 0, so the division applies only above 0.01 and the turn rate
    // is 0 otherwise.
    EXPECT_NEAR(rig.state("_w"), radius > 0.01f ? rig.state("_speed") / radius : 0.0f, 1e-5f)
        << c.what;
    // Positive input steers right while the heading grows counter-clockwise, hence the minus.
    EXPECT_FLOAT_EQ(rig.state("_direction"), -rig.geometry->userInput()) << c.what;
    // The car faces along its heading.
    EXPECT_NEAR(rig.car->transform().rotation(), rig.movement->heading() * kRad2Deg, 1e-3f);
  }
}

TEST(Movement, PositionAdvancesAlongTheHeadingJustUpdated) {
  MovingCar rig(0.0f, {3.0f, -2.0f});
  rig.drive(1.0f, kTenMetreInput, 100);
  const Vec3 before = rig.car->transform().position();
  rig.drive(1.0f, kTenMetreInput, 1);
  // Speed and heading are read after the step. One step turns the car by about 0.01 rad, which
  // shifts its 0.1 m stride by about 0.001 m, so moving along the old heading would miss the 1e-5
  // tolerance.
  const float v = rig.state("_speed");
  const float a = rig.movement->heading();
  const Vec3 after = rig.car->transform().position();
  EXPECT_NEAR(after.x - before.x, v * std::cos(a) * kFrame, 1e-5f);
  EXPECT_NEAR(after.y - before.y, v * std::sin(a) * kFrame, 1e-5f);
}

TEST(Movement, InitialRotationNinetyDrivesAlongWorldY) {
  MovingCar rig(90.0f);
  rig.drive(1.0f, 0.0f, 10);
  const Vec3 p = rig.car->transform().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_GT(p.y, 0.0f);
  EXPECT_NEAR(rig.car->transform().rotation(), 90.0f, 1e-4f);
}

TEST(Movement, APausedGameFreezesTheCar) {
  MovingCar rig;
  rig.drive(1.0f, kTenMetreInput, 50);
  const Vec3 p = rig.car->transform().position();
  const float heading = rig.movement->heading();
  // The car is already moving and the throttle stays held, so exact equality shows that its speed
  // adds nothing while time stands still.
  rig.engine->clock().setTimeScale(0.0f);
  rig.drive(1.0f, kTenMetreInput, 20);
  EXPECT_EQ(rig.car->transform().position(), p);
  EXPECT_EQ(rig.movement->heading(), heading);
}

// Obstacles around a placed car in a real physics world; the car is put onto each in turn.
TEST(Movement, CollisionsAreToldApartByTag) {
  struct Case {
    std::string tag;
    RigidbodyType2D body;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"enemy", RigidbodyType2D::Static, {"lose"}},
      {"enemy_car", RigidbodyType2D::Dynamic, {"accident"}},
      {"enemy_car", RigidbodyType2D::Static, {"accident"}},
      {"Enemy", RigidbodyType2D::Static, {}},  // exact and case-sensitive
      {"enemy ", RigidbodyType2D::Static, {}},
      {"Untagged", RigidbodyType2D::Dynamic, {}},
  };
  for (const Case& c : cases) {
    MovingCar rig(0.0f, {-10.0f, 0.0f});
    installPhysics(*rig.engine);
    auto& body = rig.car->addComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    // Box2D makes no contact between two bodies unless one is dynamic, so a kinematic car needs
    // this for the static obstacles.
    body.fullKinematicContacts = true;
    rig.car->addComponent<BoxCollider2D>().size = {4.2f, 1.9f};
    GameObject& obstacle = rig.engine->createObject("obstacle");
    obstacle.setTag(c.tag);
    obstacle.transform().setPosition({0.0f, 0.0f});
    obstacle.addComponent<Rigidbody2D>().bodyType = c.body;
    obstacle.addComponent<BoxCollider2D>().size = {1.0f, 4.0f};
    rig.frames(3, kFrame);
    EXPECT_TRUE(rig.events.empty()) << c.tag;
    // The car's front edge goes from -10 + 2.1 = -7.9 to 0.1, which is 0.6 m past the obstacle's
    // near face at -0.5.
    rig.car->transform().setPosition({-2.0f, 0.0f});  // overlapping the obstacle
    rig.frames(3, kFrame);
    // The overlap lasts three frames but gives at most one entry, so a contact is reported once
    // and not on every frame.
    EXPECT_EQ(rig.events, c.events) << "tag \"" << c.tag << "\"";
  }
}

}  // namespace
