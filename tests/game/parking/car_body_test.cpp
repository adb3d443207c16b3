// The car's body on real physics: the chassis draw, crashes by tag for the car and its trailer,
// the door's opening animation (timing, the angle test taken before the turn, the shutting
// rotation, both directions), its sounds at a random pitch and its contact with other cars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/parking/car_behaviour.hpp"
#include "game/parking/car_door_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"
#include "tests/support/store_scene.hpp"

namespace {

// A power of two, so frame times add up without rounding: 32 frames are exactly 0.5 s, which lets
// the door tests name the very frame in which an opening ends.
constexpr float kFrame = 1.0f / 64.0f;

struct CarScene : StoreScene {
  CarScene() : StoreScene(true) {}
  LogCapture log;  // the door clips have no sound files here

  // A kinematic body with full contacts and a box, placed directly by the test.
  GameObject& mover(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    // The tests move these bodies by setting their position, not by forces. Full contacts matter
    // because wall() makes colliders with no body of their own, and a kinematic body normally
    // reports no collision with those.
    GameObject& o = engine->createObject(name, parent);
    o.transform().setPosition(Vec3(at));
    auto& body = o.addComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    body.fullKinematicContacts = true;
    box(o, size, false);
    return o;
  }
  GameObject& wall(const std::string& tag, Vec2 at) {
    GameObject& o = engine->createObject("wall " + tag);
    o.setTag(tag);
    o.transform().setPosition(Vec3(at));
    box(o, {1, 1}, false);
    return o;
  }
  static BoxCollider2D& box(GameObject& o, Vec2 size, bool trigger) {
    auto& b = o.addComponent<BoxCollider2D>();
    b.size = size;
    b.isTrigger = trigger;
    b.refresh();
    return b;
  }
  void frames(int n) { StoreScene::frames(n, kFrame); }
};

TEST(CarBody, ChassisIsDrawnFromTheList) {
  CarScene scene;
  // Seeding twice with the same value replays the draw: r is what the car will get when it picks
  // its chassis. This holds only while that pick is one Random::range(0, 1000) taken modulo the
  // list size, e.g. 500 % 3 = 2 gives car_green.
  for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
    Random::seed(seed);
    const int r = Random::range(0, 1000);
    Random::seed(seed);
    GameObject& car = scene.engine->createObject("car");
    // The car stays inactive while its parts are added, so the list is filled before activation
    // makes the draw. The sprite is checked straight after setActive(true), with no frame run.
    car.setActive(false);
    auto& renderer = car.addComponent<SpriteRenderer>();
    renderer.sprite = {"plain"};
    auto& body = car.addComponent<carBehaviour>();
    body.chasisStyle = {{"car_red"}, {"car_blue"}, {"car_green"}};
    car.setActive(true);
    EXPECT_EQ(renderer.sprite, body.chasisStyle[static_cast<std::size_t>(r) % 3]) << seed;
  }
  GameObject& one = scene.engine->createObject("one");
  one.setActive(false);
  auto& renderer = one.addComponent<SpriteRenderer>();
  one.addComponent<carBehaviour>().chasisStyle = {{"car_taxi"}};
  one.setActive(true);
  EXPECT_EQ(renderer.sprite.name, "car_taxi");
  // An empty list must leave the renderer's own sprite alone.
  GameObject& none = scene.engine->createObject("none");
  none.setActive(false);
  auto& kept = none.addComponent<SpriteRenderer>();
  kept.sprite = {"plain"};
  none.addComponent<carBehaviour>();
  none.setActive(true);
  EXPECT_EQ(kept.sprite.name, "plain");
}

TEST(CarBody, CrashesAreCollisionsWithEnemyTags) {
  // The tag counts when it contains "enemy" anywhere, in lower case and unbroken.
  const std::pair<const char*, bool> table[] = {{"enemy", true},          {"enemy_car", true},
                                                {"the_enemy_wall", true}, {"Enemy", false},
                                                {"Untagged", false},      {"enem y", false}};
  for (const auto& [tag, crash] : table) {
    CarScene scene;
    GameObject& car = scene.mover("car", {-10, 0}, {2, 1});
    int crashes = 0;
    car.addComponent<carBehaviour>().onCollisionEnter.addListener([&] { ++crashes; });
    scene.wall(tag, {0, 0});
    scene.frames(3);
    // The car is 2 wide, so its front edge lands at -0.2, 0.3 inside the wall, whose near edge is
    // at -0.5.
    car.transform().setPosition(Vec3(-1.2f, 0));
    scene.frames(5);
    EXPECT_EQ(crashes, crash ? 1 : 0) << tag;
    scene.frames(20);  // staying in contact is not a new crash
    EXPECT_EQ(crashes, crash ? 1 : 0) << tag;
  }
}

TEST(CarBody, TrailerCrashesCountAsTheCars) {
  CarScene scene;
  GameObject& car = scene.mover("car", {-10, 0}, {2, 1});
  int crashes = 0;
  car.addComponent<carBehaviour>().onCollisionEnter.addListener([&] { ++crashes; });
  // The trailer is a child with its own body, while the only listener sits on the car. The car
  // stays around x = -10, far from both walls at x = -20, so a counted crash can only have come
  // through the trailer.
  GameObject& trailer = scene.mover("trailer", {-13, 0}, {2, 1}, &car);
  trailer.addComponent<carTrailerBehaviour>();
  scene.wall("enemy", {-20, 5});
  scene.wall("wall", {-20, -5});
  scene.frames(3);
  trailer.transform().setPosition(Vec3(-20, -4.2f));  // an untagged wall: nothing
  scene.frames(5);
  EXPECT_EQ(crashes, 0);
  // The trailer's top edge reaches 4.7 and the enemy wall starts at 4.5, an overlap of 0.2, the
  // mirror image of the harmless touch before.
  trailer.transform().setPosition(Vec3(-20, 4.2f));
  scene.frames(5);
  EXPECT_EQ(crashes, 1);
}

// A door on a turned car, with a count of its finished openings. The listener captures this, so a
// Door must not be copied or moved once built, and the scene must outlive it because the engine
// owns the objects behind the pointers.
struct Door {
  explicit Door(CarScene& scene, float carRotation = 30.0f) {
    car = &scene.engine->createObject("car");
    car->transform().setPosition(Vec3(5, 5));
    car->transform().setRotation(carRotation);
    GameObject& o = scene.engine->createObject("door", car);
    o.transform().setLocalPosition(Vec3(0.5f, 0.6f));
    source = &o.addComponent<AudioSource>();
    door = &o.addComponent<carDoorBehaviour>();
    door->openSFX = {"door_open"};
    door->closeSFX = {"door_close"};
    door->onDoorOpened.addListener([this] { ++opened; });
  }
  // The local angle, so the car's own rotation does not enter the expected values.
  float turned() const { return door->transform().localRotation(); }
  GameObject* car = nullptr;
  carDoorBehaviour* door = nullptr;
  AudioSource* source = nullptr;
  int opened = 0;
};

TEST(CarDoor, DefaultsOpenAtNinetyDegreesPerSecondForHalfASecond) {
  CarScene scene;
  Door d(scene);
  scene.frames(2);
  d.door->onClicked();
  EXPECT_TRUE(d.door->open);
  EXPECT_TRUE(d.door->opening());
  scene.frames(31);
  EXPECT_EQ(d.opened, 0);
  // 31 frames turn the door about 43.6 degrees. Frame 32 brings the timer to 0.5 s and still makes
  // its turn, which gives the full 45.
  EXPECT_NEAR(d.turned(), 31 * 90.0f / 64.0f, 1e-3);
  scene.frames(1);  // 0.5 s of opening time
  EXPECT_EQ(d.opened, 1);
  EXPECT_FALSE(d.door->opening());
  EXPECT_NEAR(d.turned(), 45.0f, 1e-3);
  scene.frames(30);
  EXPECT_EQ(d.opened, 1);
  EXPECT_NEAR(d.turned(), 45.0f, 1e-3);

  d.door->onClicked();  // shuts at once, back along the car
  EXPECT_FALSE(d.door->open);
  // The remainder folds whole turns away, so a shut door reported as 360 or 359.999 degrees also
  // counts as 0.
  EXPECT_NEAR(std::remainder(d.turned(), 360.0f), 0.0f, 1e-2);
  EXPECT_NEAR(Vec3::angle(d.door->transform().up(), d.car->transform().up()), 0.0f, 1e-2);
}

TEST(CarDoor, ASlowOpeningEndsByTheAngleOneStepPast) {
  CarScene scene;
  Door d(scene);
  d.door->openingTime = 2.0f;  // the timer, capped at 1, never gets there
  // 45 degrees over 2 s is 0.3515625 degrees a frame, so 45 is reached after 128 turns. Frame 128
  // still sees 127 turns before its own, so frame 129 ends the opening and its turn leaves the
  // door at about 45.35.
  const float step = 45.0f / 2.0f / 64.0f;
  d.door->onClicked();
  // Ends in the frame whose angle, taken before its turn, has reached 45 degrees.
  const int last = static_cast<int>(std::ceil(45.0f / step)) + 1;
  scene.frames(last - 1);
  EXPECT_EQ(d.opened, 0);
  scene.frames(1);
  EXPECT_EQ(d.opened, 1);
  EXPECT_NEAR(d.turned(), last * step, 1e-2);
  EXPECT_GT(d.turned(), 45.0f);
}

TEST(CarDoor, NegativeAngleOpensClockwiseAndShutsBack) {
  CarScene scene;
  Door d(scene, 200.0f);
  // The sign sets the direction only: the opening still takes 0.5 s, hence 32 frames.
  d.door->maxDoorDegrees = -45.0f;
  d.door->onClicked();
  scene.frames(32);
  EXPECT_EQ(d.opened, 1);
  EXPECT_NEAR(d.turned(), -45.0f, 1e-3);
  d.door->onClicked();
  EXPECT_NEAR(std::remainder(d.turned(), 360.0f), 0.0f, 1e-2);
}

TEST(CarDoor, AClickWhileOpeningShutsAtOnce) {
  CarScene scene;
  Door d(scene);
  d.door->onClicked();
  scene.frames(10);
  d.door->onClicked();
  EXPECT_FALSE(d.door->opening());
  EXPECT_NEAR(std::remainder(d.turned(), 360.0f), 0.0f, 1e-2);
  // More frames than a whole opening needs, so a cancelled one that kept running would show up in
  // the count or the angle.
  scene.frames(40);
  EXPECT_EQ(d.opened, 0);
  EXPECT_NEAR(std::remainder(d.turned(), 360.0f), 0.0f, 1e-2);
  // The next opening starts its timer from 0 again.
  d.door->onClicked();
  // Had the 10 frames of the cancelled opening been kept, this one would end after 22.
  scene.frames(31);
  EXPECT_EQ(d.opened, 0);
  scene.frames(1);
  EXPECT_EQ(d.opened, 1);
}

TEST(CarDoor, SoundsPlayAtARandomPitch) {
  CarScene scene;
  Door d(scene);
  d.door->lowPitchRange = 0.5f;
  d.door->highPitchRange = 0.6f;
  Random::seed(5);
  const float expected = Random::range(0.5f, 0.6f);
  // The exact comparison below needs the pitch to be the first draw after seeding.
  Random::seed(5);
  d.door->onClicked();
  EXPECT_EQ(d.source->clip.name, "door_open");
  EXPECT_EQ(d.source->pitch, expected);
  EXPECT_TRUE(d.source->isPlaying());
  d.door->onClicked();
  EXPECT_EQ(d.source->clip.name, "door_close");
  EXPECT_GE(d.source->pitch, 0.5f);
  EXPECT_LE(d.source->pitch, 0.6f);
  d.source->stop();
  // An empty clip neither starts playback nor replaces the clip already set. The stop() before it
  // is what makes the isPlaying check meaningful.
  d.door->playSoundEffect({});
  EXPECT_FALSE(d.source->isPlaying());
  EXPECT_EQ(d.source->clip.name, "door_close");
}

TEST(CarDoor, OnlyAnEnemyCarTouchingTheDoorCounts) {
  // Here the whole tag must equal "enemy_car", unlike the crash test, where containing "enemy" is
  // enough.
  for (const auto& [tag, counted] :
       {std::pair{"enemy_car", 1}, std::pair{"enemy", 0}, std::pair{"enemy_car2", 0}}) {
    CarScene scene;
    GameObject& car = scene.mover("car", {0, 0}, {2, 1});
    GameObject& doorObject = scene.engine->createObject("door", &car);
    doorObject.transform().setLocalPosition(Vec3(0, 1));
    CarScene::box(doorObject, {1, 0.5f}, true);
    int touches = 0;
    doorObject.addComponent<carDoorBehaviour>().onDoorCollisionEnter.addListener(
        [&] { ++touches; });
    GameObject& other = scene.mover("other", {0, 10}, {2, 1});
    other.setTag(tag);
    scene.frames(3);
    // The other car now spans 1.1 to 2.1 in height. It overlaps the door's trigger (0.75 to 1.25)
    // but stays clear of the car's body, which ends at 0.5, so only the door is touched.
    other.transform().setPosition(Vec3(0, 1.6f));
    scene.frames(5);
    EXPECT_EQ(touches, counted) << tag;
  }
}

}  // namespace
