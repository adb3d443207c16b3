// The rigid-body car driven at its top speed on level_21 by an input script: drawing every
// frame offscreen changes nothing that is simulated (every pose and velocity of the car's
// bodies and the follow camera is the same, bit for bit, as in a run that draws nothing), and
// at 60, 120 and 144 frames a second the car is drawn moving in every frame, although its
// simulated pose stands still in the frames without a physics step.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scripts/input_script.hpp"
#include "app/scripts/script_player.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "game/controls/key_controls.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/random.hpp"
#include "tests/support/screen_engine.hpp"

namespace {

constexpr const char* kMoving[] = {"/car",         "/car/wheelFL", "/car/wheelFR", "/car/wheelRL",
                                   "/car/wheelRR", "/car/shadow",  "/Main Camera"};

struct Drive {
  std::vector<std::uint32_t> simulated;  // every frame's poses and velocities, as bits
  int steady = 0;                        // frames at constant speed
  int stillSimulated = 0;                // ... in which the car's pose did not change
  int stillDrawn = 0;                    // ... in which the car was drawn where it was before
};

// Ready at frame 6, full throttle from 4 s; the car is at its cap from 8.5 s until it nears
// the far wall at 9.6 s.
Drive drive(float frameSeconds, bool draw) {
  Drive out;
  Random::seed(7);
  auto engine = screenEngine(1280, 720);
  installKeyControls(*engine);
  EXPECT_TRUE(engine->scenes().loadScene("level_21"));
  std::unique_ptr<OffscreenView> view;
  if (draw) {
    std::string error;
    view = OffscreenView::create(*engine, error);
    EXPECT_TRUE(view) << error;
  }
  const auto frameAt = [&](double seconds) { return static_cast<long>(seconds / frameSeconds); };
  const std::string script = "6 press /Canvas/readyButton\n" + std::to_string(frameAt(4.0)) +
                             " hold /Canvas/controls/throttlePedal\n";
  ScriptPlayer player(*engine, parseInputScript("drive", script), "drive");
  const auto bits = [&](float v) { out.simulated.push_back(std::bit_cast<std::uint32_t>(v)); };
  GameObject* car = objectAtPath(*engine, "/car");
  Vec3 lastAt, lastDrawn;
  for (long frame = 1; frame <= frameAt(9.6); ++frame) {
    EXPECT_TRUE(player.prepareFrame());
    engine->runFrame(frameSeconds);
    for (const char* path : kMoving) {
      const GameObject* o = objectAtPath(*engine, path);
      if (!o) {
        ADD_FAILURE() << "no " << path;
        return out;
      }
      const Vec3 p = o->transform().position();
      bits(p.x);
      bits(p.y);
      bits(o->transform().rotation());
      if (const auto* body = o->getComponent<Rigidbody2D>()) {
        bits(body->velocity().x);
        bits(body->velocity().y);
        bits(body->angularVelocity());
      }
    }
    const Vec3 at = car->transform().position(), drawn = car->transform().drawnPosition();
    if (frame > frameAt(8.5)) {
      ++out.steady;
      out.stillSimulated += at.x == lastAt.x && at.y == lastAt.y;
      out.stillDrawn += drawn.x == lastDrawn.x && drawn.y == lastDrawn.y;
    }
    lastAt = at;
    lastDrawn = drawn;
  }
  return out;
}

TEST(DrawnMotion, DrawingChangesNothingSimulatedAndTheCarIsDrawnMovingInEveryFrame) {
  struct Case {
    int fps;
    int stillSimulatedAtLeast;  // frames without a step, of those at constant speed
  };
  for (const Case& c : {Case{60, 9}, Case{120, 70}, Case{144, 90}}) {
    SCOPED_TRACE(std::to_string(c.fps) + " frames a second");
    const float frame = 1.0f / static_cast<float>(c.fps);
    const Drive drawn = drive(frame, true);
    const Drive undrawn = drive(frame, false);
    ASSERT_FALSE(drawn.simulated.empty());
    EXPECT_TRUE(drawn.simulated == undrawn.simulated) << "drawing changed the simulation";
    EXPECT_GT(drawn.steady, c.fps);
    EXPECT_GE(drawn.stillSimulated, c.stillSimulatedAtLeast);
    EXPECT_EQ(drawn.stillDrawn, 0);
  }
}

}  // namespace
