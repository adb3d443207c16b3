// Trigger and collision callbacks from the Box2D world: who gets them, when, and that begins and
// ends pair up through deactivation and destruction.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backends/box2d/contact_book.hpp"
#include "platform/util/log.hpp"
#include "tests/support/physics_scene.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// A 2 x 1 car at x = -5 placed directly towards +x at 5 units per second, and a 3 x 3 slot at 0.
struct DriveThrough : PhysicsScene {
  DriveThrough(RigidbodyType2D carType, bool fullKinematicContacts) {
    car = &object("car", {-5.0f, 0.0f});
    addBody(*car, carType, fullKinematicContacts);
    addBox(*car, {2.0f, 1.0f});
    car->addComponent<DirectMover>().speed = {5.0f, 0.0f};
    record(*car);
    slot = &object("slot", {0.0f, 0.0f});
    slot->setTag("Finish");
    addBox(*slot, {3.0f, 3.0f}, true);
    record(*slot);
  }
  // Stops the car inside the slot and lets the contact begin.
  void parkInSlot() {
    car->getComponent<DirectMover>()->speed = {};
    car->transform().setPosition({0.0f, 0.0f});
    frames(2);
  }
  GameObject* car = nullptr;
  GameObject* slot = nullptr;
};

TEST(TriggerContacts, CarDrivingThroughSlotEntersAndLeavesOnce) {
  struct Case {
    RigidbodyType2D type;
    bool full;
    bool reported;
  };
  for (const Case& c :
       {Case{RigidbodyType2D::Kinematic, true, true}, Case{RigidbodyType2D::Dynamic, false, true},
        Case{RigidbodyType2D::Kinematic, false, false}}) {
    SCOPED_TRACE(enumName(c.type) + (c.full ? " with full kinematic contacts" : ""));
    DriveThrough scene(c.type, c.full);
    // Halfway: the car's front (x + 1) has passed the slot's near edge at -1.5.
    scene.frames(50);
    if (c.reported) {
      EXPECT_THAT(scene.log, ElementsAre("car: enter slot", "slot: enter car"));
    } else {
      EXPECT_THAT(scene.log, IsEmpty());
    }
    scene.frames(50);
    EXPECT_NEAR(scene.car->transform().position().x, 5.0f, 1e-3f);
    if (c.reported) {
      EXPECT_THAT(scene.log, ElementsAre("car: enter slot", "slot: enter car", "car: exit slot",
                                         "slot: exit car"));
    } else {
      EXPECT_THAT(scene.log, IsEmpty());
    }
  }
}

TEST(TriggerContacts, EnterComesInTheStepThatFindsTheOverlap) {
  DriveThrough scene(RigidbodyType2D::Kinematic, true);
  // The front moves 0.1 per frame from -4 and meets the slot's edge at -1.5 after 25 frames. A
  // frame's step sees the placement of the frame before: in frame 25 the front is at -1.6, in
  // frame 27 at -1.4.
  scene.frames(25);
  EXPECT_THAT(scene.log, IsEmpty());
  scene.frames(2);
  EXPECT_THAT(scene.log, ElementsAre("car: enter slot", "slot: enter car"));
}

TEST(CollisionContacts, DirectlyPlacedCarHitsStaticWallOnceAndIsNotStopped) {
  PhysicsScene scene;
  GameObject& car = scene.placedCar({-3.0f, 0.0f}, {2.0f, 1.0f}, {4.0f, 0.0f});
  GameObject& walls = scene.object("walls", {});
  GameObject& wall = scene.object("wall", {1.0f, 0.0f}, &walls);
  wall.setTag("enemy");
  scene.addBox(wall, {0.5f, 4.0f});
  scene.record(wall);

  scene.frames(50);
  EXPECT_THAT(scene.log, ElementsAre("car: hit wall", "wall: hit car"));
  // The car is where its mover put it, not pushed back by the wall.
  EXPECT_NEAR(car.transform().position().x, 1.0f, 1e-4f);
  EXPECT_EQ(car.transform().position().y, 0.0f);
  EXPECT_EQ(car.transform().rotation(), 0.0f);
}

TEST(CollisionContacts, ChildCollidersBelongToTheParentBody) {
  PhysicsScene scene;
  GameObject& car = scene.placedCar({-3.0f, 0.0f}, {}, {4.0f, 0.0f});
  auto& carLog = *car.getComponent<ContactRecorder>();
  // The bumper sits 2 units ahead of the car's origin, on a child object.
  GameObject& bumper = scene.object("bumper", {-1.0f, 0.0f}, &car);
  scene.addBox(bumper, {0.5f, 1.0f});
  auto& bumperLog = scene.record(bumper);
  GameObject& wall = scene.object("wall", {1.0f, 0.0f});
  scene.addBox(wall, {0.5f, 4.0f});

  // The bumper reaches the wall's face (0.75) when the car is at -1.5: after about 19 frames.
  scene.frames(17);
  EXPECT_THAT(scene.log, IsEmpty());
  scene.frames(4);
  EXPECT_THAT(scene.log, ElementsAre("bumper: hit wall", "car: hit wall"));
  EXPECT_EQ(carLog.lastOwnCollider, "bumper");
  EXPECT_EQ(bumperLog.lastOwnCollider, "bumper");
}

TEST(CollisionContacts, OtherObjectOfACollisionIsTheOtherBodysObject) {
  PhysicsScene scene;
  scene.placedCar({-3.0f, 0.0f}, {1.0f, 1.0f}, {4.0f, 0.0f});
  GameObject& truck = scene.object("truck", {1.0f, 0.0f});
  scene.addBody(truck, RigidbodyType2D::Static);
  GameObject& trailer = scene.object("trailer", {0.0f, 0.0f}, &truck);
  scene.addBox(trailer, {1.0f, 1.0f});
  scene.record(trailer);

  scene.frames(50);
  // The car hits the truck's body through its trailer collider; the trailer is told of the car.
  EXPECT_THAT(scene.log, ElementsAre("car: hit truck", "trailer: hit car"));
}

TEST(CollisionContacts, DirectlyPlacedCarPushesDynamicBoxOutOfItsWay) {
  PhysicsScene scene;
  GameObject& car = scene.placedCar({-3.0f, 0.0f}, {2.0f, 1.0f}, {3.0f, 0.0f});
  GameObject& parked = scene.object("parked", {0.0f, 0.0f});
  auto& parkedBody = scene.addBody(parked, RigidbodyType2D::Dynamic);
  parkedBody.drag = 1.0f;
  scene.addBox(parked, {1.0f, 1.0f});
  scene.record(parked);

  scene.frames(100);  // the car ends at x = 3
  EXPECT_NEAR(car.transform().position().x, 3.0f, 1e-4f);
  const float gap = parked.transform().position().x - car.transform().position().x;
  // Half widths add up to 1.5; the push keeps the box in front with hardly any overlap.
  EXPECT_GT(gap, 1.4f);
  EXPECT_GT(parkedBody.velocity().x, 1.0f);
  EXPECT_THAT(scene.log, ElementsAre("car: hit parked", "parked: hit car"));
}

TEST(CollisionContacts, DynamicBodyMovedBySimulationStopsAtStaticWall) {
  PhysicsScene scene;
  GameObject& ball = scene.object("ball", {0.0f, 0.0f});
  auto& rb = scene.addBody(ball, RigidbodyType2D::Dynamic);
  ball.addComponent<CircleCollider2D>().radius = 0.5f;
  rb.setVelocity({5.0f, 0.0f});
  scene.record(ball);
  GameObject& wall = scene.object("wall", {3.0f, 0.0f});
  scene.addBox(wall, {1.0f, 10.0f});

  scene.frames(60);
  EXPECT_THAT(scene.log, ElementsAre("ball: hit wall"));
  EXPECT_NEAR(ball.transform().position().x, 2.0f, 0.05f);
}

// -- deactivation and destruction ----------------------------------------------------------------

TEST(ContactLifetime, DeactivatingTheSlotEndsTheContactOnceAndReactivatingBeginsItAgain) {
  DriveThrough scene(RigidbodyType2D::Kinematic, true);
  scene.parkInSlot();
  ASSERT_THAT(scene.log, ElementsAre("car: enter slot", "slot: enter car"));
  scene.log.clear();

  scene.slot->setActive(false);
  scene.frames(3);
  EXPECT_THAT(scene.log, ElementsAre("car: exit slot", "slot: exit car"));
  scene.log.clear();

  scene.slot->setActive(true);
  scene.frames(3);
  EXPECT_THAT(scene.log, ElementsAre("car: enter slot", "slot: enter car"));
}

TEST(ContactLifetime, DisablingTheCarsColliderEndsItsContacts) {
  DriveThrough scene(RigidbodyType2D::Kinematic, true);
  scene.parkInSlot();
  scene.log.clear();
  scene.car->getComponent<BoxCollider2D>()->setEnabled(false);
  scene.frames(1);
  EXPECT_THAT(scene.log, ElementsAre("car: exit slot", "slot: exit car"));
  scene.log.clear();
  scene.car->getComponent<Rigidbody2D>()->setEnabled(false);  // the collider is off: nothing to end
  scene.frames(2);
  EXPECT_THAT(scene.log, IsEmpty());
}

TEST(ContactLifetime, DestroyedSlotEndsTheCarsContactBeforeItIsFreed) {
  for (bool insideFrame : {false, true}) {
    SCOPED_TRACE(insideFrame ? "destroyed during a frame" : "destroyed between frames");
    DriveThrough scene(RigidbodyType2D::Kinematic, true);
    scene.parkInSlot();
    scene.log.clear();
    if (insideFrame) {
      struct DestroyOther final : Component {
        GameObject* target = nullptr;
        void update() override {
          if (target) engine().destroy(*target);
          target = nullptr;
        }
      };
      scene.car->addComponent<DestroyOther>().target = scene.slot;
      scene.frames(1);
    } else {
      scene.engine->destroy(*scene.slot);
    }
    // The car hears of it while the slot still exists; the slot, being gone, hears nothing.
    EXPECT_THAT(scene.log, ElementsAre("car: exit slot"));
    scene.frames(3);
    EXPECT_THAT(scene.log, ElementsAre("car: exit slot"));
  }
}

TEST(ContactLifetime, ObjectDestroyingItselfOnEnterGivesTheOtherSideItsExit) {
  PhysicsScene scene;
  struct Pickup final : Component {
    void onTriggerEnter2D(const Contact2D&) override { engine().destroy(gameObject()); }
  };
  scene.placedCar({-2.0f, 0.0f}, {1.0f, 1.0f}, {5.0f, 0.0f});
  for (float x : {0.0f, 0.5f}) {
    GameObject& coin = scene.object("coin", {x, 0.0f});
    scene.addBox(coin, {0.2f, 0.2f}, true);
    coin.addComponent<Pickup>();
  }
  scene.frames(50);
  EXPECT_THAT(scene.log, ElementsAre("car: enter coin", "car: exit coin", "car: enter coin",
                                     "car: exit coin"));
  EXPECT_EQ(scene.engine->find("coin"), nullptr);
}

TEST(ContactLifetime, EnteringWhilePausedWaitsForTheNextStep) {
  DriveThrough scene(RigidbodyType2D::Kinematic, true);
  scene.car->getComponent<DirectMover>()->speed = {};
  scene.engine->clock().setTimeScale(0.0f);
  scene.car->transform().setPosition({0.0f, 0.0f});
  const long steps = scene.world->stepCount();
  scene.frames(20);
  EXPECT_EQ(scene.world->stepCount(), steps);
  EXPECT_THAT(scene.log, IsEmpty());
  scene.engine->clock().setTimeScale(1.0f);
  scene.frames(1);
  EXPECT_THAT(scene.log, ElementsAre("car: enter slot", "slot: enter car"));
}

TEST(ContactLifetime, TeardownWithContactsOpenIsClean) {
  // Under the sanitizers this catches any callback reaching a freed object.
  DriveThrough scene(RigidbodyType2D::Kinematic, true);
  scene.parkInSlot();
  scene.engine.reset();
  SUCCEED();
}

// A scene torn down around a kept dynamic car that sits in two of its slots and in a kept zone:
// the car hears each slot's exit once, as each slot goes; afterwards the world holds the car and
// the zone only, and both still work.
TEST(ContactLifetime, SceneTearDownEndsAKeptBodysContactsOnceObjectByObject) {
  PhysicsScene scene;
  GameObject& car = scene.object("car", {0.0f, 0.0f});
  scene.addBody(car, RigidbodyType2D::Dynamic).gravityScale = 0.0f;
  scene.addBox(car, {2.0f, 1.0f});
  scene.record(car);
  car.dontDestroyOnLoad();
  GameObject& zone = scene.object("zone", {0.0f, 0.0f});
  scene.addBox(zone, {6.0f, 6.0f}, true);
  scene.record(zone);
  zone.dontDestroyOnLoad();
  for (const char* name : {"slotA", "slotB"}) {
    GameObject& slot = scene.object(name, {0.0f, 0.0f});
    scene.addBox(slot, {3.0f, 3.0f}, true);
    scene.record(slot);
  }
  // Walls out of reach on the same shared bodies, with a child each.
  for (int i = 0; i < 300; ++i) {
    const Vec2 at{20.0f + static_cast<float>(i), 20.0f};
    GameObject& wall = scene.object("wall", at);
    scene.addBox(wall, {0.5f, 0.5f});
    scene.addBox(scene.object("post", at, &wall), {0.1f, 0.1f});
  }
  scene.frames(2);
  ASSERT_THAT(scene.log,
              UnorderedElementsAre("car: enter zone", "zone: enter car", "car: enter slotA",
                                   "slotA: enter car", "car: enter slotB", "slotB: enter car"));
  scene.log.clear();

  scene.engine->destroySceneObjects();
  EXPECT_THAT(scene.log, ElementsAre("car: exit slotA", "car: exit slotB"));
  std::vector<ColliderOutline> outlines;
  scene.world->outlines(outlines);
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(&outlines[0].collider->gameObject(), &zone);
  EXPECT_EQ(&outlines[1].collider->gameObject(), &car);

  scene.log.clear();
  scene.frames(3);
  EXPECT_THAT(scene.log, IsEmpty());
  car.transform().setPosition({10.0f, 0.0f});
  scene.frames(2);
  GameObject& slot = scene.object("slotC", {10.0f, 0.0f});
  scene.addBox(slot, {3.0f, 3.0f}, true);
  scene.frames(2);
  EXPECT_THAT(scene.log, ElementsAre("car: exit zone", "zone: exit car", "car: enter slotC"));
}

// A standing car's overlaps follow what comes, moves and goes around it: zones on the shared
// static bodies, a static body of its own, and a kinematic body. With a crowd of kinematic bodies
// parked far off, the moving ones are found through the broad phase instead of one by one.
TEST(KinematicOverlaps, FollowZonesAndBodiesThatComeMoveAndGo) {
  for (int crowd : {0, 40}) {
    SCOPED_TRACE(std::to_string(crowd) + " kinematic bodies parked far off");
    PhysicsScene scene;
    GameObject& car = scene.placedCar({0.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f});
    for (int i = 0; i < crowd; ++i) {
      GameObject& parked = scene.object("parked", {100.0f + 3.0f * static_cast<float>(i), 100.0f});
      scene.addBody(parked, RigidbodyType2D::Kinematic);
      scene.addBox(parked, {1.0f, 1.0f}, true);
    }
    scene.frames(3);
    ASSERT_THAT(scene.log, IsEmpty());
    const auto after = [&](auto&& change) {
      scene.log.clear();
      change();
      scene.frames(2);
      return scene.log;
    };

    GameObject& zone = scene.object("zone", {0.5f, 0.0f});
    scene.addBox(zone, {1.0f, 1.0f}, true);
    scene.frames(2);
    EXPECT_THAT(scene.log, ElementsAre("car: enter zone"));
    EXPECT_THAT(after([&] {
                  zone.transform().setPosition({5.0f, 0.0f});
                }),
                ElementsAre("car: exit zone"));
    EXPECT_THAT(after([&] {
                  zone.transform().setPosition({-0.5f, 0.5f});
                }),
                ElementsAre("car: enter zone"));
    EXPECT_THAT(after([&] { scene.engine->destroy(zone); }), ElementsAre("car: exit zone"));

    GameObject& post = scene.object("post", {0.0f, 4.0f});
    scene.addBody(post, RigidbodyType2D::Static);
    scene.addBox(post, {1.0f, 1.0f}, true);
    EXPECT_THAT(after([] {}), IsEmpty());
    EXPECT_THAT(after([&] {
                  post.transform().setPosition({0.0f, 0.5f});
                }),
                ElementsAre("car: enter post"));

    GameObject& mover = scene.object("mover", {10.0f, 0.0f});
    scene.addBody(mover, RigidbodyType2D::Kinematic);
    scene.addBox(mover, {1.0f, 1.0f}, true);
    EXPECT_THAT(after([] {}), IsEmpty());
    EXPECT_THAT(after([&] {
                  mover.transform().setPosition({0.8f, -0.5f});
                }),
                ElementsAre("car: enter mover"));
    EXPECT_THAT(after([&] {
                  mover.transform().setPosition({0.8f, -3.0f});
                }),
                ElementsAre("car: exit mover"));
    EXPECT_THAT(after([&] {
                  car.transform().setPosition({0.8f, -3.0f});
                }),
                ElementsAre("car: enter mover", "car: exit post"));
  }
}

// -- pieces --------------------------------------------------------------------------------------

TEST(ColliderPieces, ConcaveSlotTraversedInsideGivesOneEnterAndOneExit) {
  PhysicsScene scene;
  scene.placedCar({-6.0f, 0.0f}, {0.5f, 0.5f}, {5.0f, 0.0f});
  // A U-shaped trigger cut into several pieces; the car drives along its bottom bar.
  GameObject& slot = scene.object("slot", {0.0f, 0.0f});
  auto& u = slot.addComponent<PolygonCollider2D>();
  u.points = {{-4, -1}, {4, -1}, {4, 3}, {3, 3}, {3, 1}, {-3, 1}, {-3, 3}, {-4, 3}};
  u.isTrigger = true;
  u.refresh();

  scene.frames(120);
  EXPECT_THAT(scene.log, ElementsAre("car: enter slot", "car: exit slot"));
}

TEST(ColliderPieces, ConcavePolygonLeavesItsNotchFree) {
  PhysicsScene scene;
  GameObject& slot = scene.object("slot", {0.0f, 0.0f});
  auto& u = slot.addComponent<PolygonCollider2D>();
  u.points = {{-4, -1}, {4, -1}, {4, 3}, {3, 3}, {3, 1}, {-3, 1}, {-3, 3}, {-4, 3}};
  u.isTrigger = true;
  scene.record(slot);
  GameObject& inNotch = scene.object("inNotch", {0.0f, 2.0f});
  scene.addBody(inNotch, RigidbodyType2D::Dynamic);
  scene.addBox(inNotch, {1.0f, 1.0f});
  GameObject& onBar = scene.object("onBar", {0.0f, 0.0f});
  scene.addBody(onBar, RigidbodyType2D::Dynamic);
  scene.addBox(onBar, {1.0f, 1.0f});
  scene.frames(2);
  EXPECT_THAT(scene.log, ElementsAre("slot: enter onBar"));
}

TEST(ColliderPieces, UnusableShapesAreReportedAndCollideWithNothing) {
  PhysicsScene scene;
  LogCapture capture;
  GameObject& flat = scene.object("flat", {0.0f, 0.0f});
  auto& line = flat.addComponent<PolygonCollider2D>();
  line.points = {{0, 0}, {1, 0}, {2, 0}};
  GameObject& tiny = scene.object("tiny", {0.0f, 0.0f});
  scene.addBox(tiny, {0.0f, 3.0f});
  GameObject& ball = scene.object("ball", {0.0f, 0.0f});
  scene.addBody(ball, RigidbodyType2D::Dynamic);
  ball.addComponent<CircleCollider2D>();
  scene.record(ball);
  scene.frames(3);
  EXPECT_THAT(scene.log, IsEmpty());
  EXPECT_TRUE(capture.contains("/flat: PolygonCollider2D: the outline is too small"));
  EXPECT_TRUE(capture.contains("/tiny: BoxCollider2D: the outline is too small"));
}

}  // namespace

namespace {

// The book on its own: a collider pair whose touching moves from one piece to another.
TEST(ContactBookPieces, TouchMovingBetweenPiecesWithinAStepNeitherEndsNorBegins) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "ends held for the step" : "ends applied at once");
    PhysicsScene scene;
    GameObject& a = scene.object("a", {});
    GameObject& b = scene.object("b", {});
    ContactSide sa{1, &scene.addBox(a, {1, 1}, true), nullptr};
    ContactSide sb{2, &scene.addBox(b, {1, 1}), nullptr};
    scene.record(a);
    ContactBook book;
    book.pieceBegan(sa, sb, true);
    book.dispatch();
    if (held) book.holdEnds();
    book.pieceEnded(sa, sb, true);  // the first piece stops touching...
    book.pieceBegan(sa, sb, true);  // ...as the second one starts
    if (held) book.releaseEnds();
    book.dispatch();
    if (held) {
      EXPECT_THAT(scene.log, ElementsAre("a: enter b"));
    } else {
      EXPECT_THAT(scene.log, ElementsAre("a: enter b", "a: exit b", "a: enter b"));
    }
    book.pieceEnded(sa, sb, true);
    book.dispatch();
    EXPECT_EQ(scene.log.back(), "a: exit b");
    EXPECT_EQ(book.touchingPairs(), 0u);
  }
}

}  // namespace
