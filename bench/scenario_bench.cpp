// The parking scenario at scale: level_1 with its car, controls and flow, plus N static boxes and
// N/10 sensor slots, driven by scripted input (ready, then full throttle at full right lock),
// frames of 1/60 s with physics at 50 Hz. Beside it, bare Box2D stepping the same world on the
// same clock, and the scene's load and tear-down.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runners/runtime.hpp"
#include "backends/box2d/box2d_include.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "tests/support/screen_engine.hpp"

namespace {

using Json = nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kBoxSpacing = 3.0f;
constexpr float kFieldX = 30.0f;  // the boxes and slots stand right of the level's arena

// Box i of n on a square grid right of the arena; slots get a grid of their own above it.
Vec2 gridPoint(int i, int n, float spacing, float y0) {
  const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
  return {kFieldX + static_cast<float>(i % side) * spacing,
          y0 + static_cast<float>(i / side) * spacing};
}
Vec2 boxAt(int i, int n) {
  return gridPoint(i, n, kBoxSpacing, 0.0f);
}
Vec2 slotAt(int i, int n) {
  return gridPoint(i, n, 8.0f, -20.0f - 8.0f * std::ceil(std::sqrt(static_cast<float>(n))));
}

const std::string& levelText() {
  static const std::string text = [] {
    std::ifstream in(std::string(PARKING_ASSET_DIR) + "/scenes/level_1.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

// level_1 with the boxes and slots added after its own objects.
std::string scenarioScene(int boxes) {
  Json scene = Json::parse(levelText());
  Json& objects = scene["objects"];
  for (int i = 0; i < boxes; ++i) {
    const Vec2 p = boxAt(i, boxes);
    objects.push_back({{"name", "box"},
                       {"tag", "enemy"},
                       {"transform", {{"position", {p.x, p.y}}}},
                       {"components",
                        {{{"kind", "SpriteRenderer"}, {"sprite", "wall"}, {"size", {1, 1}}},
                         {{"kind", "BoxCollider2D"}, {"size", {1, 1}}}}}});
  }
  const int slots = boxes / 10;
  for (int i = 0; i < slots; ++i) {
    const Vec2 p = slotAt(i, slots);
    objects.push_back({{"name", "bay"},
                       {"tag", "Finish"},
                       {"transform", {{"position", {p.x, p.y}}}},
                       {"components",
                        {{{"kind", "SpriteRenderer"}, {"sprite", "slot"}, {"size", {5.2, 3.0}}},
                         {{"kind", "BoxCollider2D"}, {"size", {5.2, 3.0}}, {"isTrigger", true}}}}});
  }
  return scene.dump();
}

GameObject* objectAt(Engine& engine, std::string_view path) {
  GameObject* canvas = engine.find("Canvas");
  return canvas ? canvas->findDescendant(path) : nullptr;
}

// The scripted input: ready at frame 5; at frame 200 the throttle is held and the wheel turned
// to full right lock by a finger dragged clockwise round its centre, and both stay held.
bool playScript(Engine& engine, std::string& error) {
  GameObject* ready = objectAt(engine, "readyButton");
  GameObject* throttle = objectAt(engine, "controls/throttlePedal");
  GameObject* wheel = objectAt(engine, "controls/steeringWheel");
  if (!ready || !throttle || !wheel)
    return error = "level_1 has no ready button, throttle pedal or steering wheel", false;
  for (int frame = 1; frame < 200; ++frame) {
    if (frame == 5) {
      const Vec2 at = PointerSystem::centreOf(*ready);
      engine.pointers().push({100, PointerPhase::Down, at});
      engine.pointers().push({100, PointerPhase::Up, at});
    }
    engine.runFrame(kFrame);
  }
  engine.pointers().push({101, PointerPhase::Down, PointerSystem::centreOf(*throttle)});
  const Vec2 centre = PointerSystem::centreOf(*wheel);
  const auto around = [&](float degrees) {
    const float r = degrees * 0.017453292f;
    return Vec2{centre.x + 60.0f * std::cos(r), centre.y + 60.0f * std::sin(r)};
  };
  engine.pointers().push({102, PointerPhase::Down, around(100.0f)});
  engine.runFrame(kFrame);
  for (int i = 1; i <= 20; ++i) {
    engine.pointers().push({102, PointerPhase::Drag, around(100.0f - 8.0f * i)});
    engine.runFrame(kFrame);
  }
  return true;
}

// N = 10 to 10,000 boxes, 20,000 frames each.
void scenarioSizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 10000})
    b->Arg(n);
  b->Iterations(20000)->Unit(benchmark::kMicrosecond);
}

void ScenarioFrame(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  auto engine = screenEngine(1280, 720);
  if (!engine->scenes().loadSceneFromText("scenario", scenarioScene(boxes)))
    return state.SkipWithError("the scenario scene does not load");
  std::string error;
  if (!playScript(*engine, error)) return state.SkipWithError(error.c_str());
  GameObject* car = engine->find("car");
  const Vec3 start = car->transform().position();
  for (auto _ : state)
    engine->runFrame(kFrame);
  const Vec3 end = car->transform().position();
  state.counters["carMoved"] = std::hypot(end.x - start.x, end.y - start.y);
}
BENCHMARK(ScenarioFrame)->Apply(scenarioSizes);

// Runs `step(time)` for each 50 Hz step that one more 1/60 s frame brings due.
template <class Step>
void stepsOfAFrame(float& pending, float& time, Step step) {
  pending += kFrame;
  while (pending >= kStep) {
    pending -= kStep;
    time += kStep;
    step(time);
  }
}

// The level's four walls and its slot, the boxes and the slots (sensors) as fixtures of one
// static body, then the car's kinematic body with its hull at the level's start; returns the car.
b2Body* buildBareWorld(b2World& world, int boxes) {
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  const auto box = [&](Vec2 at, Vec2 size, bool sensor) {
    b2PolygonShape shape;
    shape.SetAsBox(size.x * 0.5f, size.y * 0.5f, b2Vec2(at.x, at.y), 0.0f);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = sensor;
    ground->CreateFixture(&def);
  };
  box({0, 11.5f}, {42, 1}, false);
  box({0, -11.5f}, {42, 1}, false);
  box({-20.5f, 0}, {1, 24}, false);
  box({20.5f, 0}, {1, 24}, false);
  box({10, 0}, {5.2f, 3.0f}, true);
  for (int i = 0; i < boxes; ++i)
    box(boxAt(i, boxes), {1, 1}, false);
  for (int i = 0; i < boxes / 10; ++i)
    box(slotAt(i, boxes / 10), {5.2f, 3.0f}, true);
  b2BodyDef carDef;
  carDef.type = b2_kinematicBody;
  carDef.position.Set(-14.0f, 0.0f);
  b2Body* car = world.CreateBody(&carDef);
  b2PolygonShape hull;
  hull.SetAsBox(2.1f, 0.95f);
  car->CreateFixture(&hull, 1.0f);
  return car;
}

// The same world in Box2D alone, on the same clock: the level's four walls, the boxes and the
// slots (sensors) as fixtures of static bodies, and a kinematic car driven round a circle.
void BareBox2DScenario(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0.0f, 0.0f));
  b2Body* car = buildBareWorld(world, boxes);
  float time = 0.0f, pending = 0.0f;
  for (auto _ : state)
    stepsOfAFrame(pending, time, [&](float now) {
      const float a = now * 0.5f;
      car->SetLinearVelocity(b2Vec2(-3.0f * std::sin(a), 3.0f * std::cos(a)));
      car->SetAngularVelocity(0.5f);
      world.Step(kStep, 8, 3);
    });
}
BENCHMARK(BareBox2DScenario)->Apply(scenarioSizes);

// The Box2D calls the game's physics makes for the same run, and nothing else: the car's body
// with its hull and its parking detector (a small sensor circle at its centre), driven to each
// step's pose by velocity and set on it after the step, then its overlaps with the static
// fixtures found in the broad phase and tested shape against shape (Box2D makes no contacts
// between a kinematic body and static ones). This is the floor under ScenarioFrame: what is
// left above it is the game's own code.
void BareBox2DGameCalls(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0.0f, 0.0f));
  b2Body* car = buildBareWorld(world, boxes);
  b2CircleShape detector;
  detector.m_radius = 0.05f;
  b2FixtureDef detectorDef;
  detectorDef.shape = &detector;
  detectorDef.isSensor = true;
  car->CreateFixture(&detectorDef);

  struct Overlaps {
    b2Body* car;
    const b2BroadPhase* broadPhase;
    std::vector<std::pair<b2Fixture*, b2Fixture*>> found;
    bool QueryCallback(std::int32_t proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* other = proxy->fixture;
      if (other->GetBody() == car) return true;
      for (b2Fixture* own = car->GetFixtureList(); own; own = own->GetNext())
        if (b2TestOverlap(broadPhase->GetFatAABB(proxyId), own->GetAABB(0)) &&
            b2TestOverlap(own->GetShape(), 0, other->GetShape(), 0, car->GetTransform(),
                          other->GetBody()->GetTransform()))
          found.emplace_back(own, other);
      return true;
    }
  } overlaps{car, &world.GetContactManager().m_broadPhase, {}};

  float time = 0.0f, pending = 0.0f;
  for (auto _ : state)
    stepsOfAFrame(pending, time, [&](float now) {
      const float a = now * 0.5f;
      const b2Vec2 target =
          car->GetPosition() + kStep * b2Vec2(-3.0f * std::sin(a), 3.0f * std::cos(a));
      const float targetAngle = car->GetAngle() + kStep * 0.5f;
      car->SetLinearVelocity((1.0f / kStep) * (target - car->GetPosition()));
      car->SetAngularVelocity((targetAngle - car->GetAngle()) / kStep);
      world.Step(kStep, 8, 3);
      car->SetTransform(target, targetAngle);
      car->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      car->SetAngularVelocity(0.0f);
      overlaps.found.clear();
      b2AABB all = car->GetFixtureList()->GetAABB(0);
      for (b2Fixture* f = car->GetFixtureList()->GetNext(); f; f = f->GetNext())
        all.Combine(f->GetAABB(0));
      overlaps.broadPhase->Query(&overlaps, all);
      std::sort(overlaps.found.begin(), overlaps.found.end());
      benchmark::DoNotOptimize(overlaps.found.data());
    });
}

BENCHMARK(BareBox2DGameCalls)->Apply(scenarioSizes);

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Parsing and building the scenario scene (its physics world included), and its frames up to the
// first physics step (the second frame: a 1/60 s frame is short of a 0.02 s step).
void ScenarioLoad(benchmark::State& state) {
  const std::string text = scenarioScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto engine = screenEngine(1280, 720);
    const auto start = Clock::now();
    const bool ok = engine->scenes().loadSceneFromText("scenario", text);
    engine->runFrame(kFrame);
    engine->runFrame(kFrame);
    state.SetIterationTime(secondsSince(start));
    if (!ok) return state.SkipWithError("the scenario scene does not load");
  }
}
BENCHMARK(ScenarioLoad)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Destroying every object of the loaded scenario scene, after some frames of play.
void ScenarioTearDown(benchmark::State& state) {
  const std::string text = scenarioScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto engine = screenEngine(1280, 720);
    if (!engine->scenes().loadSceneFromText("scenario", text))
      return state.SkipWithError("the scenario scene does not load");
    for (int i = 0; i < 10; ++i)
      engine->runFrame(kFrame);
    const auto start = Clock::now();
    engine->destroySceneObjects();
    state.SetIterationTime(secondsSince(start));
  }
}
BENCHMARK(ScenarioTearDown)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
