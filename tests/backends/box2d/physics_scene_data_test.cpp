// Bodies and colliders declared in scene data: a directly placed car drives through a slot and
// into a wall, and its body's velocity reads as the runner's trace would read it.
#include <gtest/gtest.h>

#include "backends/box2d/box2d_world.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "tests/support/physics_scene.hpp"

namespace {

std::vector<std::string> g_log;

class Recorder final : public Component {
 public:
  void onTriggerEnter2D(const Contact2D& c) override {
    g_log.push_back("enter " + c.otherObject->name());
  }
  void onTriggerExit2D(const Contact2D& c) override {
    g_log.push_back("exit " + c.otherObject->name());
  }
  void onCollisionEnter2D(const Contact2D& c) override {
    g_log.push_back("hit " + c.otherObject->name());
  }
};

class Mover final : public Component {
 public:
  Vec2 speed;
  void update() override {
    transform().setPosition(transform().position() + Vec3(speed * engine().clock().deltaTime()));
  }
};

const char* kScene = R"({"objects": [
  {"name": "car", "transform": {"position": [-6, 0]},
   "components": [{"kind": "Rigidbody2D", "bodyType": "Kinematic", "fullKinematicContacts": true},
                  {"kind": "BoxCollider2D", "size": [2, 1]},
                  {"kind": "Mover", "speed": [4, 0]},
                  {"kind": "Recorder"}]},
  {"name": "slot", "tag": "Finish", "components": [{"kind": "BoxCollider2D", "size": [3, 3], "isTrigger": true}]},
  {"name": "wall", "tag": "enemy", "transform": {"position": [6, 0]},
   "components": [{"kind": "BoxCollider2D", "size": [1, 10]}]},
  {"name": "crate", "transform": {"position": [0, 5]},
   "components": [{"kind": "Rigidbody2D", "drag": 2},
                  {"kind": "CircleCollider2D", "radius": 0.5}]}
]})";

TEST(PhysicsSceneData, DeclaredBodiesReportContactsAndTraceTheirState) {
  ComponentRegistry registry;
  registerPlatformComponents(registry);
  registry.kind<Recorder>("Recorder");
  registry.kind<Mover>("Mover").field("speed", &Mover::speed);
  Engine engine(registry);
  installPhysics(engine);
  g_log.clear();
  ASSERT_TRUE(engine.scenes().loadSceneFromText("physics", kScene));
  auto* crate = engine.find("crate")->getComponent<Rigidbody2D>();
  crate->setVelocity({1, 0});
  for (int i = 0; i < 200; ++i)
    engine.runFrame(0.02f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"enter slot", "exit slot", "hit wall"}));

  const FieldInfo* drag = crate->kind()->field("drag");
  const FieldInfo* velocity = crate->kind()->field("velocity");
  ASSERT_TRUE(drag && velocity);
  EXPECT_EQ(drag->read(*crate), 2.0f);
  EXPECT_LT(velocity->read(*crate)[0].get<float>(), 0.05f) << "drag has slowed the crate";
}

// A scene's bodies and colliders are made with its load, so that its first frame makes none; a
// kinematic body placed before that frame starts where it was placed instead of driving there
// (driven, it would drag the crate it touches along).
TEST(PhysicsSceneData, TheLoadMakesTheBodiesAndCollidersAndTheFirstPlacementIsAJump) {
  ComponentRegistry registry;
  registerPlatformComponents(registry);
  Engine engine(registry);
  installPhysics(engine);
  std::string scene = R"({"objects": [
    {"name": "car", "transform": {"position": [-6, 0]},
     "components": [{"kind": "Rigidbody2D", "bodyType": "Kinematic", "fullKinematicContacts": true},
                    {"kind": "BoxCollider2D", "size": [2, 1]}]},
    {"name": "crate", "transform": {"position": [-4.9, 0]},
     "components": [{"kind": "Rigidbody2D"}, {"kind": "BoxCollider2D", "size": [1, 1]}]})";
  for (int i = 0; i < 300; ++i)
    scene += R"(, {"name": "wall", "transform": {"position": [)" + std::to_string(i) +
             R"(, 20]}, "components": [{"kind": "BoxCollider2D", "size": [1, 1]}]})";
  scene += "]}";
  ASSERT_TRUE(engine.scenes().loadSceneFromText("walls", scene));
  const auto& world = dynamic_cast<const Box2DWorld&>(*engine.services().get<PhysicsWorld2D>());
  EXPECT_EQ(world.boxBodyCount(), 2 + 2) << "the car, the crate and two shared bodies of walls";

  engine.find("car")->transform().setPosition({-6.0f, 10.0f});
  for (int i = 0; i < 5; ++i)
    engine.runFrame(0.02f);
  EXPECT_EQ(engine.find("car")->transform().position(), Vec3(-6.0f, 10.0f, 0.0f));
  EXPECT_EQ(engine.find("crate")->transform().position(), Vec3(-4.9f, 0.0f, 0.0f));
}

TEST(PhysicsSceneData, BadBodyValuesAreRefusedAtLoad) {
  ComponentRegistry registry;
  registerPlatformComponents(registry);
  Engine engine(registry);
  LogCapture log;
  EXPECT_FALSE(engine.scenes().loadSceneFromText(
      "bad",
      R"({"objects": [{"name": "a", "components": [{"kind": "Rigidbody2D", "mass": 0}]}]})"));
  EXPECT_TRUE(log.contains("bad: /objects/0/components/0")) << log.errors()[0];
}

}  // namespace
