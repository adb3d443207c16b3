// The whole car in the painted lines, the right way round, on real physics: the footprint
// switches the detector's point trigger on only while every corner of the car's body is inside
// the slot and its heading is one the slot admits; any corner over a line, or a heading past the
// tolerance, ends the stay. The slot is lit meanwhile (green), or red when the car stands in it
// the wrong way round.
#include <gtest/gtest.h>

#include <string>

#include "game/parking/parking_bay_behaviour.hpp"
#include "game/parking/parking_footprint_behaviour.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "tests/support/parking_scene.hpp"

namespace {

// A 2 x 1 car whose detector is a point on a child, as the car prefab has it, and a 3 x 1.6 slot
// along +x at the origin with its light.
struct FootprintScene {
  GameObject& car(Vec2 at, float heading) {
    GameObject& o = scene.engine->createObject("car");
    o.transform().setPosition(at);
    o.transform().setLocalRotation(heading);
    auto& body = o.addComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    body.fullKinematicContacts = true;
    o.addComponent<BoxCollider2D>().size = {2.0f, 1.0f};
    GameObject& d = scene.engine->createObject("detector", &o);
    auto& point = d.addComponent<CircleCollider2D>();
    point.radius = 0.05f;
    point.isTrigger = true;
    detector = &d.addComponent<parkingDetectorBehaviour>();
    detector->checkTime = ParkingScene::kCheckTime;
    footprint = &d.addComponent<parkingFootprintBehaviour>();
    return o;
  }
  parkingBayBehaviour& slot(parkingFacing facing) {
    auto& s = scene.slot("slot", {0, 0}, {3.0f, 1.6f});
    GameObject& o = s.gameObject();
    o.setActive(false);
    scene.engine->createObject("lit", &o).addComponent<SpriteRenderer>();
    auto& bay = o.addComponent<parkingBayBehaviour>();
    bay.facing = facing;
    o.setActive(true);
    return bay;
  }
  void place(GameObject& c, Vec2 at, float heading) {
    c.transform().setPosition(at);
    c.transform().setLocalRotation(heading);
    scene.frames(3);
  }

  ParkingScene scene;
  parkingDetectorBehaviour* detector = nullptr;
  parkingFootprintBehaviour* footprint = nullptr;
};

class Footprint : public ::testing::Test, protected FootprintScene {};

TEST_F(Footprint, TimesOnlyWhileEveryCornerIsInsideTheLines) {
  parkingBayBehaviour& bay = slot(parkingFacing::either);
  GameObject& c = car({-10, 0}, 0);
  scene.frames(3);
  EXPECT_FALSE(detector->timing());
  struct Case {
    const char* where;
    Vec2 at;
    float heading;
    bool timing;
  };
  // The slot reaches x ±1.5 and y ±0.8; the car's half-size is 1 x 0.5.
  const Case cases[] = {
      {"centred", {0, 0}, 0, true},
      {"off-centre but inside", {0.45f, 0.25f}, 0, true},
      {"a corner 5 cm over the far line", {0.55f, 0}, 0, false},
      {"a side 5 cm over a long line", {0, 0.35f}, 0, false},
      {"askew: the centre in, two corners out", {0, 0}, 20, false},
      {"turned round inside", {0, 0}, 180, true},
  };
  for (const Case& k : cases) {
    place(c, {-10, 0}, 0);
    place(c, k.at, k.heading);
    EXPECT_EQ(detector->timing(), k.timing) << k.where;
    EXPECT_EQ(bay.occupancy(), k.timing ? bayOccupancy::parked : bayOccupancy::empty) << k.where;
    EXPECT_EQ(footprint->holdingSlot() != nullptr, k.timing) << k.where;
  }
}

TEST_F(Footprint, ACornerLeavingEndsTheStayAndComingBackStartsAgain) {
  slot(parkingFacing::either);
  GameObject& c = car({0, 0}, 0);
  scene.frames(3);
  ASSERT_TRUE(detector->timing());
  scene.frames(10);
  EXPECT_GT(detector->crono(), 0.1f);
  place(c, {0.7f, 0}, 0);  // the nose over the far line
  EXPECT_FALSE(detector->timing());
  EXPECT_EQ(detector->crono(), 0.0f);
  place(c, {0, 0}, 0);
  EXPECT_TRUE(detector->timing());
  EXPECT_LT(detector->crono(), 0.1f) << "a new stay starts from 0";
}

TEST(FootprintFacing, ASlotThatAsksForAFacingAdmitsOnlyThatWayRoundWithinItsTolerance) {
  struct Case {
    parkingFacing facing;
    float heading;
    bool timing;
  };
  const Case cases[] = {
      {parkingFacing::forward, 0, true},    {parkingFacing::forward, 10, false},
      {parkingFacing::forward, 180, false}, {parkingFacing::reverse, 180, true},
      {parkingFacing::reverse, -180, true}, {parkingFacing::reverse, 0, false},
      {parkingFacing::either, 180, true},
  };
  for (const Case& k : cases) {
    FootprintScene w;
    parkingBayBehaviour& bay = w.slot(k.facing);
    // A 10 degree turn would put a corner of the 2 x 1 car over the line; the tolerance alone is
    // tested with a small one.
    bay.facingTolerance = 5.0f;
    GameObject& c = w.car({-10, 0}, 0);
    w.scene.frames(2);
    w.place(c, {0, 0}, k.heading);
    SCOPED_TRACE(std::to_string(static_cast<int>(k.facing)) + " at " + std::to_string(k.heading));
    EXPECT_EQ(w.detector->timing(), k.timing);
    if (!k.timing && k.heading != 10) {
      EXPECT_EQ(bay.occupancy(), bayOccupancy::wrongWay) << "lit red: inside, the wrong way round";
    }
    EXPECT_TRUE(bay.admits(k.facing == parkingFacing::reverse ? 183.0f : 3.0f));
  }
}

}  // namespace
