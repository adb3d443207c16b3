// The left-handed layout on the shipped levels: every control mirrored across the screen, or
// packed into the wheel's usual corner where it says so, wholly on screen and clear of the
// others, and the moved pedals still drive the car through the headless runner. (Whether a level
// keeps its slots and the car's start clear of the controls, in either layout, is the level
// layout's own check.)
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "game/options/game_options.hpp"
#include "game/options/left_handed_placement.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/parking_runner.hpp"
#include "tests/support/screen_engine.hpp"

namespace {

struct Box {
  float x0, y0, x1, y1;
};

Box bounds(const std::array<Vec2, 4>& corners) {
  Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (Vec2 c : corners) {
    b.x0 = std::min(b.x0, c.x);
    b.y0 = std::min(b.y0, c.y);
    b.x1 = std::max(b.x1, c.x);
    b.y1 = std::max(b.y1, c.y);
  }
  return b;
}

bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

struct Layout {
  std::map<std::string, Box> controls;
  std::map<std::string, bool> placed;  // has a left-handed place of its own
  std::map<std::string, Box> hints;    // the level's hints on the ready screen
};

Layout layoutOf(const std::string& level, bool leftHanded) {
  const auto owned = screenEngine(1280, 720);
  Engine& engine = *owned;
  engine.prefs().setInt("option_left_handed", leftHanded ? 2 : 1);
  EXPECT_TRUE(engine.scenes().loadScene(level));
  engine.runFrame(1.0f / 60.0f);
  Layout out;
  GameObject* controls = engine.find("controls");
  EXPECT_TRUE(controls);
  if (!controls) return out;
  for (GameObject* c : controls->children())
    if (auto* rect = c->getComponent<RectTransform>()) {
      out.controls[c->name()] = bounds(rect->screenRect());
      out.placed[c->name()] = c->getComponent<leftHandedPlacement>() != nullptr;
    }
  if (GameObject* hint = engine.find("hint"))
    for (GameObject* h : hint->children())
      if (auto* rect = h->getComponent<RectTransform>())
        out.hints[h->name()] = bounds(rect->screenRect());
  return out;
}

TEST(LeftHandedLayout, MirrorsOrPacksEveryControlOnScreenAndClearOfTheOthers) {
  for (const char* level : {"level_1", "level_2", "level_3"}) {
    SCOPED_TRACE(level);
    const Layout right = layoutOf(level, false);
    const Layout left = layoutOf(level, true);
    ASSERT_GE(right.controls.size(), 4u) << "wheel, pedals and gear stick";
    ASSERT_EQ(left.controls.size(), right.controls.size());
    // The corner the wheel takes in the usual layout, which every level keeps clear.
    const Box& wheel = right.controls.at("steeringWheel");
    for (const auto& [name, r] : right.controls) {
      SCOPED_TRACE(name);
      const Box& l = left.controls.at(name);
      if (left.placed.at(name)) {
        EXPECT_GE(l.x0, 0.0f);
        EXPECT_LE(l.x1, wheel.x1 + 0.5f);
        EXPECT_GE(l.y0, 0.0f);
        EXPECT_LE(l.y1, wheel.y1 + 0.5f);
      } else {
        EXPECT_NEAR(l.x0, 1280.0f - r.x1, 0.5f);
        EXPECT_NEAR(l.x1, 1280.0f - r.x0, 0.5f);
        EXPECT_NEAR(l.y0, r.y0, 0.5f);
        EXPECT_NEAR(l.y1, r.y1, 0.5f);
      }
      for (const Box* b : {&r, &l}) {
        EXPECT_GE(b->x0, 0.0f);
        EXPECT_GE(b->y0, 0.0f);
        EXPECT_LE(b->x1, 1280.0f);
        EXPECT_LE(b->y1, 720.0f);
      }
      for (const Layout* layout : {&right, &left})
        for (const auto& [other, o] : layout->controls) {
          if (other == name) continue;
          EXPECT_FALSE(overlap(layout->controls.at(name), o))
              << "over " << other << (layout == &left ? ", left-handed" : "");
        }
    }
    EXPECT_TRUE(left.placed.at("baseicGearStick")) << "the pedal group has places of its own";
    // The wheel moves to the right half, the pedals and the gear stick to the left.
    EXPECT_GT(left.controls.at("steeringWheel").x0, 640.0f);
    for (const char* name : {"throttlePedal", "brakePedal", "baseicGearStick"})
      EXPECT_LT(left.controls.at(name).x1, 640.0f) << name;
  }
}

// The ready screen's hints point at the controls wherever the layout puts them: each arrow
// stands just above its control.
TEST(LeftHandedLayout, HintArrowsStayOverTheirControls) {
  const struct {
    const char* level;
    const char* arrow;
    const char* control;
  } cases[] = {{"level_1", "pedalArrow", "throttlePedal"},
               {"level_1", "wheelArrow", "steeringWheel"},
               {"level_11", "gearArrow", "baseicGearStick"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.arrow);
    for (const bool leftHanded : {false, true}) {
      const Layout layout = layoutOf(c.level, leftHanded);
      ASSERT_TRUE(layout.hints.count(c.arrow));
      const Box& arrow = layout.hints.at(c.arrow);
      const Box& control = layout.controls.at(c.control);
      const float middle = (arrow.x0 + arrow.x1) / 2.0f;
      EXPECT_GT(middle, control.x0) << (leftHanded ? "left-handed" : "");
      EXPECT_LT(middle, control.x1) << (leftHanded ? "left-handed" : "");
      EXPECT_GE(arrow.y0, control.y1 - 1.0f);
      EXPECT_LT(arrow.y0, control.y1 + 120.0f);
    }
  }
}

// Switching the option back and forth in a running scene: a mirrored child turns the other way,
// a placed one takes its place and size, and switching off restores both exactly.
TEST(LeftHandedLayout, SwitchingMirrorsTurnsAndPlacesAndSwitchingBackRestores) {
  const auto owned = screenEngine(1280, 720);
  Engine& engine = *owned;
  engine.prefs().setInt("option_left_handed", 2);
  ASSERT_TRUE(engine.scenes().loadSceneFromText("layout", R"({"objects": [
    {"name": "Canvas", "components": [{"kind": "RectTransform"},
      {"kind": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
     "children": [{"name": "controls",
       "components": [{"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                       "sizeDelta": [0, 0]}, {"kind": "leftHandedLayoutBehaviour"}],
       "children": [
         {"name": "arrow", "transform": {"position": [-100, 100], "rotation": 30},
          "components": [{"kind": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                          "sizeDelta": [50, 70]}]},
         {"name": "packed", "transform": {"position": [-200, 100]},
          "components": [{"kind": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                          "sizeDelta": [100, 180]},
                         {"kind": "leftHandedPlacement", "anchor": [0, 0], "position": [70, 90],
                          "size": [80, 140]}]}]}]}]})"));
  engine.runFrame(1.0f / 60.0f);
  GameObject* controls = engine.find("controls");
  ASSERT_TRUE(controls);
  GameObject* arrow = controls->findChild("arrow");
  GameObject* packed = controls->findChild("packed");
  ASSERT_TRUE(arrow && packed);
  const auto check = [&](bool mirrored) {
    SCOPED_TRACE(mirrored ? "left-handed" : "usual");
    const Box a = bounds(arrow->getComponent<RectTransform>()->screenRect());
    const Box p = bounds(packed->getComponent<RectTransform>()->screenRect());
    EXPECT_FLOAT_EQ(arrow->transform().localRotation(), mirrored ? -30.0f : 30.0f);
    EXPECT_NEAR((a.x0 + a.x1) / 2.0f, mirrored ? 100.0f : 1180.0f, 0.5f);
    EXPECT_NEAR(p.x1 - p.x0, mirrored ? 80.0f : 100.0f, 0.5f);
    EXPECT_NEAR(p.y1 - p.y0, mirrored ? 140.0f : 180.0f, 0.5f);
    EXPECT_NEAR((p.x0 + p.x1) / 2.0f, mirrored ? 70.0f : 1080.0f, 0.5f);
  };
  check(true);
  for (const bool on : {false, true, false}) {
    GameOptions::setLeftHanded(on);
    engine.runFrame(1.0f / 60.0f);
    engine.runFrame(1.0f / 60.0f);
    check(on);
  }
}

TEST(LeftHandedLayout, TheMirroredPedalsDriveTheCar) {
  ParkingRunner runner("left-handed");
  openSqlitePreferenceBackend(runner.storeFile())->write("option_left_handed", 2);
  const auto trace =
      runner.run("level_1",
                 "5 press /Canvas/readyButton\n"
                 "200 hold /Canvas/controls/throttlePedal\n",
                 260, {"/car", "/Canvas/controls:leftHandedLayoutBehaviour.mirrored"});
  ASSERT_EQ(trace.size(), 261u);
  EXPECT_TRUE(trace[1]["/Canvas/controls:leftHandedLayoutBehaviour.mirrored"].get<bool>());
  EXPECT_GT(trace[260]["/car"][0].get<float>(), trace[1]["/car"][0].get<float>() + 0.5f);
}

}  // namespace
