// The cost of a frame with 2D physics: a level of N static boxes and one car placed directly each
// frame on a kinematic body with full contacts, against the bare Box2D step of the same world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/runners/runtime.hpp"
#include "backends/box2d/box2d_include.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/platform_components.hpp"
#include "platform/scene/registry.hpp"

namespace {

constexpr float kSpacing = 3.0f;

// Walls on a square grid around the origin, one unit square each.
template <class F>
void forEachWall(int count, F place) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i % side) - side * 0.5f) * kSpacing;
    const float y = (static_cast<float>(i / side) - side * 0.5f) * kSpacing;
    place(x, y);
  }
}

// The car circles the origin, as a driven car turns among the walls.
Vec2 carPose(float t, float* degrees) {
  const float a = t * 0.8f;
  *degrees = a * 57.29578f + 90.0f;
  return {4.5f * std::cos(a), 4.5f * std::sin(a)};
}

class Driver final : public Component {
 public:
  void update() override {
    float degrees = 0.0f;
    const Vec2 p = carPose(engine().clock().time(), &degrees);
    transform().setPosition(p);
    transform().setRotation(degrees);
  }
};

void EngineFrame(benchmark::State& state) {
  ComponentRegistry registry;
  registerPlatformComponents(registry);
  Engine engine(registry);
  installPhysics(engine);
  GameObject& walls = engine.createObject("walls");
  forEachWall(static_cast<int>(state.range(0)), [&](float x, float y) {
    GameObject& wall = engine.createObject("wall", &walls);
    wall.transform().setPosition({x, y});
    wall.addComponent<BoxCollider2D>();
  });
  GameObject& car = engine.createObject("car");
  auto& rb = car.addComponent<Rigidbody2D>();
  rb.bodyType = RigidbodyType2D::Kinematic;
  rb.fullKinematicContacts = true;
  car.addComponent<BoxCollider2D>().size = {2.0f, 1.0f};
  car.addComponent<Driver>();
  engine.runFrame(0.02f);  // builds the fixtures
  for (auto _ : state)
    engine.runFrame(0.02f);
  state.SetLabel("one 0.02 s step per frame");
}
BENCHMARK(EngineFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Adds a kinematic car to a bare Box2D world and steps it along the benchmark's path.
void stepWithMovingCar(b2World& world, benchmark::State& state) {
  b2BodyDef carDef;
  carDef.type = b2_kinematicBody;
  b2Body* car = world.CreateBody(&carDef);
  b2PolygonShape carShape;
  carShape.SetAsBox(1.0f, 0.5f);
  car->CreateFixture(&carShape, 1.0f);
  float t = 0.0f;
  for (auto _ : state) {
    float degrees = 0.0f;
    const Vec2 p = carPose(t, &degrees);
    car->SetTransform(b2Vec2(p.x, p.y), degrees * kDeg2Rad);
    world.Step(0.02f, 8, 3);
    t += 0.02f;
  }
}

// The same world in Box2D alone: the walls as fixtures of one static body, the car moved to its
// pose with SetTransform before each step.
void BareBox2DStep(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, 0.0f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  forEachWall(static_cast<int>(state.range(0)), [&](float x, float y) {
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f, b2Vec2(x, y), 0.0f);
    ground->CreateFixture(&box, 0.0f);
  });
  stepWithMovingCar(world, state);
}
BENCHMARK(BareBox2DStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Box2D alone with one static body per wall, to show why the walls share bodies.
void BareBox2DStepBodyPerWall(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, 0.0f));
  forEachWall(static_cast<int>(state.range(0)), [&](float x, float y) {
    b2BodyDef def;
    def.position.Set(x, y);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    world.CreateBody(&def)->CreateFixture(&box, 0.0f);
  });
  stepWithMovingCar(world, state);
}
BENCHMARK(BareBox2DStepBodyPerWall)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
