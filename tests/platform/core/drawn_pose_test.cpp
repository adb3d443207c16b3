// What is drawn between fixed steps: an object a step moved is drawn between its poses before
// and after that step by the clock's step fraction, through its parents; a pose set outside a
// step, a new parent, or an object made during a step is drawn where it is. A time-scale change
// made by the frame's input decides that frame's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/kind_catalogue.hpp"

namespace {

constexpr float kStep = FrameClock::kFixedStep;

// Moves its object by `velocity` (and turns it by `spin` degrees) each fixed step.
class Mover : public Component {
 public:
  Vec3 velocity{1.0f, 0.0f, 0.0f};
  float spin = 0.0f;
  std::function<void(Mover&)> onStep;
  void fixedUpdate() override {
    Transform& t = transform();
    t.setLocalPosition(t.localPosition() + velocity * kStep);
    t.setLocalRotation(t.localRotation() + spin);
    if (onStep) onStep(*this);
  }
};

// The engine of platform/core alone: no registered kinds, no systems from the layers above.
class NoKinds : public KindCatalogue {
 public:
  const KindIdentity* identityOf(const Component&) const override { return nullptr; }
  void equip(Engine&) const override {}
};

struct DrawnPoseTest : ::testing::Test {
  NoKinds registry;
  Engine engine{registry};
  GameObject& car = engine.createObject("car");
  Mover& mover = car.addComponent<Mover>();
};

TEST_F(DrawnPoseTest, AStepMovedObjectIsDrawnBetweenItsLastTwoStepPoses) {
  // 0.025 s: one step, a quarter of the next one's time gone.
  engine.runFrame(0.025f);
  EXPECT_FLOAT_EQ(engine.clock().stepFraction(), 0.25f);
  EXPECT_FLOAT_EQ(car.transform().position().x, 0.02f);
  EXPECT_NEAR(car.transform().drawnPosition().x, 0.005f, 1e-6f);
  // No step in this frame: the drawn pose goes on moving while the simulated one stands.
  engine.runFrame(0.01f);
  EXPECT_FLOAT_EQ(car.transform().position().x, 0.02f);
  EXPECT_NEAR(car.transform().drawnPosition().x, 0.015f, 1e-6f);
  // Frames of 1/144 s: the drawn pose moves in every one of them, evenly.
  float last = car.transform().drawnPosition().x;
  for (int i = 0; i < 30; ++i) {
    engine.runFrame(1.0f / 144.0f);
    const float now = car.transform().drawnPosition().x;
    EXPECT_NEAR(now - last, 1.0f / 144.0f, 1e-4f) << "frame " << i;
    last = now;
  }
}

TEST_F(DrawnPoseTest, ChildrenFollowTheirParentsDrawnPoseAndTurnTheShortWay) {
  GameObject& wheel = engine.createObject("wheel", &car);
  wheel.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  mover.velocity = {};
  car.transform().setLocalRotation(350.0f);
  // Written wrapped: 350 then 10 degrees is a turn of 20 through 0, not 340 back.
  mover.onStep = [](Mover& m) { m.transform().setLocalRotation(10.0f); };
  engine.runFrame(0.03f);
  EXPECT_FLOAT_EQ(engine.clock().stepFraction(), 0.5f);
  EXPECT_NEAR(car.transform().drawnRotation(), 360.0f, 1e-3f);
  const Vec3 w = wheel.transform().drawnPosition();
  EXPECT_NEAR(w.x, 1.0f, 1e-5f);
  EXPECT_NEAR(w.y, 0.0f, 1e-5f);
}

TEST_F(DrawnPoseTest, PosesSetOutsideAStepANewParentOrANewObjectAreDrawnWhereTheyAre) {
  struct Case {
    const char* what;
    std::function<GameObject&()> make;
  };
  GameObject& other = engine.createObject("other");
  other.transform().setLocalPosition({5.0f, 0.0f, 0.0f});
  GameObject* made = nullptr;
  const Case cases[] = {
      {"set directly after the step",
       [&]() -> GameObject& {
         car.transform().setLocalPosition({3.0f, 0.0f, 0.0f});
         return car;
       }},
      {"snapped inside the step",
       [&]() -> GameObject& {
         mover.onStep = [](Mover& m) { m.transform().snapDrawnPose(); };
         engine.runFrame(0.03f);
         mover.onStep = nullptr;
         return car;
       }},
      {"given a new parent",
       [&]() -> GameObject& {
         car.setParent(&other);
         return car;
       }},
      {"made and placed during a step",
       [&]() -> GameObject& {
         mover.onStep = [&](Mover& m) {
           made = &m.engine().createObject("made");
           made->transform().setLocalPosition({7.0f, 0.0f, 0.0f});
           made->transform().setLocalPosition({8.0f, 0.0f, 0.0f});
         };
         engine.runFrame(0.03f);
         mover.onStep = nullptr;
         return *made;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.runFrame(0.03f);  // moved by a step, drawn half way
    GameObject& object = c.make();
    const Vec3 at = object.transform().position();
    const Vec3 drawn = object.transform().drawnPosition();
    EXPECT_EQ(drawn.x, at.x);
    EXPECT_EQ(drawn.y, at.y);
    EXPECT_EQ(object.transform().drawnRotation(), object.transform().rotation());
  }
}

TEST_F(DrawnPoseTest, ObjectsTheLastStepLeftAloneAndPausedFramesStandStill) {
  engine.runFrame(0.03f);
  mover.setEnabled(false);  // the next step does not move it
  engine.runFrame(0.02f);
  EXPECT_EQ(car.transform().drawnPosition().x, car.transform().position().x);
  mover.setEnabled(true);
  engine.runFrame(0.03f);
  const Vec3 before = car.transform().drawnPosition();
  engine.clock().setTimeScale(0.0f);
  for (int i = 0; i < 5; ++i)
    engine.runFrame(1.0f / 60.0f);
  EXPECT_EQ(car.transform().drawnPosition().x, before.x);
}

// Sets the time scale from the frame's input, as a pause button's press does.
class ScaleOnInput : public EngineSystem {
 public:
  explicit ScaleOnInput(Engine& engine) : engine_(engine) {}
  float scale = -1.0f;  // negative: leave it
  void frameStart() override {
    if (scale >= 0.0f) engine_.clock().setTimeScale(scale);
    scale = -1.0f;
  }

 private:
  Engine& engine_;
};

TEST_F(DrawnPoseTest, ATimeScaleSetByTheFramesInputDecidesThatFramesSteps) {
  auto input = std::make_shared<ScaleOnInput>(engine);
  engine.addSystem(input);
  int steps = 0;
  mover.onStep = [&](Mover&) { ++steps; };
  engine.runFrame(0.01f);
  struct Case {
    float scale;
    float frame;
    int steps;
    float time;
  };
  // Paused in the frame's input: no step and no time; resumed: the frame runs at once.
  for (const Case& c :
       {Case{0.0f, 0.03f, 0, 0.01f}, Case{1.0f, 0.03f, 2, 0.04f}, Case{2.0f, 0.02f, 2, 0.08f}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    steps = 0;
    input->scale = c.scale;
    engine.runFrame(c.frame);
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(engine.clock().time(), c.time, 1e-6f);
    EXPECT_FLOAT_EQ(engine.clock().deltaTime(), c.frame * c.scale);
  }
}

}  // namespace
