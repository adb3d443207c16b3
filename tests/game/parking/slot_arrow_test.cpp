// The arrow that points at a slot off the screen, on level_31 (a lot larger than the screen,
// whose follow camera tracks the car): at the start the slot lies far to the right and up, and
// the arrow stands at the screen's right edge, on the line towards it, turned towards it; with the
// car below the slot the arrow stands at the top edge pointing up; with the car beside the slot it
// is hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "game/parking/slot_arrow_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/screen_engine.hpp"

namespace {

TEST(SlotArrow, PointsFromTheScreensEdgeAtASlotOffTheScreenAndHidesWhenItShows) {
  struct Case {
    const char* where;
    bool moveCar;
    Vec2 car;               // where the car stands, when moved
    bool shown;             // the arrow's image
    float x, y;             // its centre on the 1280x720 screen (pixels, y up), when shown
    float tolerance;        // of that position
    float lowest, highest;  // of the direction it points in, degrees from +x
  };
  const Case cases[] = {
      // On the line from the screen's centre, 70 px inside the right edge.
      {"at the start, the slot far to the right", false, {}, true, 1210, 490, 5, 5, 25},
      {"below the slot", true, {73, -12}, true, 640, 650, 80, 60, 120},
      {"beside the slot", true, {70, 6}, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const auto owned = screenEngine(1280, 720);
    Engine& engine = *owned;
    ASSERT_TRUE(engine.scenes().loadScene("level_31"));
    engine.runFrame(1.0f / 64.0f);
    GameObject* car = engine.find("car");
    GameObject* arrow = engine.find("slotArrow");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(arrow, nullptr);
    // Before play the car stands still where it is put; the camera follows it.
    if (c.moveCar) car->transform().setPosition({c.car.x, c.car.y, 0.0f});
    for (int i = 0; i < 120; ++i)
      engine.runFrame(1.0f / 64.0f);
    const auto* behaviour = arrow->getComponent<slotArrowBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->showing(), c.shown);
    EXPECT_EQ(arrow->getComponent<Image>()->enabled(), c.shown);
    if (!c.shown) continue;
    const Vec2 at = arrow->getComponent<RectTransform>()->screenCentre();
    EXPECT_NEAR(at.x, c.x, c.tolerance);
    EXPECT_NEAR(at.y, c.y, c.tolerance);
    // The picture points down unturned: its direction is the turn less 90 degrees.
    const float pointing = arrow->transform().rotation() - 90.0f;
    const float wrapped = std::remainder(pointing, 360.0f);
    EXPECT_GE(wrapped, c.lowest);
    EXPECT_LE(wrapped, c.highest);
    // Inside the screen, clear of its edge.
    EXPECT_GT(at.x, 20.0f);
    EXPECT_LT(at.x, 1260.0f);
    EXPECT_GT(at.y, 20.0f);
    EXPECT_LT(at.y, 700.0f);
  }
}

}  // namespace
