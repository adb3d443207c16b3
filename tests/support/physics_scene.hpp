#pragma once
// A fresh engine with Box2D physics, and small components that the physics tests place on
// objects: a contact recorder and a mover that places its object directly each frame.
#include <memory>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/platform_components.hpp"
#include "platform/scene/registry.hpp"

// Writes "<own object>: enter|exit|hit <other object>" for each callback it receives.
class ContactRecorder final : public Component {
 public:
  explicit ContactRecorder(std::vector<std::string>& log) : log_(log) {}
  void onTriggerEnter2D(const Contact2D& c) override { record("enter", c); }
  void onTriggerExit2D(const Contact2D& c) override { record("exit", c); }
  void onCollisionEnter2D(const Contact2D& c) override { record("hit", c); }
  // What the last callback said about its own collider's object.
  std::string lastOwnCollider;

 private:
  void record(const char* what, const Contact2D& c) {
    log_.push_back(gameObject().name() + ": " + what + " " + c.otherObject->name());
    lastOwnCollider = c.ownCollider->gameObject().name();
  }
  std::vector<std::string>& log_;
};

// Places its object directly each frame, as the car's movement component does.
class DirectMover final : public Component {
 public:
  Vec2 speed;
  void update() override {
    Transform& t = transform();
    t.setPosition(t.position() + Vec3(speed * engine().clock().deltaTime()));
  }
};

struct PhysicsScene {
  PhysicsScene() {
    registerPlatformComponents(registry);
    engine = std::make_unique<Engine>(registry);
    installPhysics(*engine);
    world = engine->services().get<PhysicsWorld2D>();
  }

  GameObject& object(const std::string& name, Vec2 position, GameObject* parent = nullptr) {
    GameObject& o = engine->createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  BoxCollider2D& addBox(GameObject& o, Vec2 size, bool trigger = false) {
    auto& box = o.addComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    box.refresh();
    return box;
  }
  Rigidbody2D& addBody(GameObject& o, RigidbodyType2D type, bool fullKinematicContacts = false) {
    auto& rb = o.addComponent<Rigidbody2D>();
    rb.bodyType = type;
    rb.fullKinematicContacts = fullKinematicContacts;
    return rb;
  }
  ContactRecorder& record(GameObject& o) { return o.addComponent<ContactRecorder>(log); }
  // A recorded car on a kinematic body with full contacts, placed directly at `speed`.
  GameObject& placedCar(Vec2 position, Vec2 size, Vec2 speed) {
    GameObject& car = object("car", position);
    addBody(car, RigidbodyType2D::Kinematic, true);
    if (size.x > 0.0f) addBox(car, size);
    car.addComponent<DirectMover>().speed = speed;
    record(car);
    return car;
  }
  void frames(int count, float delta = 0.02f) {
    for (int i = 0; i < count; ++i)
      engine->runFrame(delta);
  }

  std::vector<std::string> log;  // outlives the engine, whose teardown may still end contacts
  ComponentRegistry registry;
  std::unique_ptr<Engine> engine;
  PhysicsWorld2D* world = nullptr;
};
