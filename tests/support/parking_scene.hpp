#pragma once
// A level's parking pieces on real physics and a real store: slots (static triggers tagged
// "Finish" with star children), the player's car (a kinematic body that the test places
// directly, carrying the detector) and the on-screen indicator.
#include <string>

#include "game/parking/parking_detector_behaviour.hpp"
#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/ui/image.hpp"
#include "tests/support/store_scene.hpp"

struct ParkingScene : StoreScene {
  static constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: timers reach their targets
  static constexpr float kCheckTime = 0.5f;

  ParkingScene() : StoreScene(true) {}

  parkingSlotBehaviour& slot(const std::string& name, Vec2 position, Vec2 size,
                             parkingStars stars = parkingStars::none,
                             const std::string& tag = "Finish") {
    GameObject& o = trigger(name, position, size, tag);
    o.setActive(false);
    for (const char* child : {"oneStar", "twoStars", "threeStars"})
      engine->createObject(child, &o);
    auto& s = o.addComponent<parkingSlotBehaviour>();
    s.stars = stars;
    o.setActive(true);
    return s;
  }
  GameObject& trigger(const std::string& name, Vec2 position, Vec2 size,
                      const std::string& tag = "Finish") {
    GameObject& o = engine->createObject(name);
    o.setTag(tag);
    o.transform().setPosition(position);
    auto& box = o.addComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = true;
    box.refresh();
    return o;
  }
  GameObject& car(Vec2 position) {
    GameObject& o = engine->createObject("car");
    o.transform().setPosition(position);
    auto& body = o.addComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    body.fullKinematicContacts = true;
    auto& box = o.addComponent<BoxCollider2D>();
    box.size = {2.0f, 1.0f};
    box.refresh();
    detector = &o.addComponent<parkingDetectorBehaviour>();
    detector->checkTime = kCheckTime;
    return o;
  }
  Image& indicator() { return engine->createObject("parkingIndicator").addComponent<Image>(); }
  // Frames from the frame of entry to the one that completes the slot.
  static int framesToPark() { return static_cast<int>(kCheckTime / kFrame); }
  void frames(int count) { StoreScene::frames(count, kFrame); }

  parkingDetectorBehaviour* detector = nullptr;
};
