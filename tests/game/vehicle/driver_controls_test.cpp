// The on-screen driver controls built in code: the steering wheel turned by real pointer events
// through the pointer system, the pedals' ramps, the press-and-hold button and the gear stick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/vehicle/basic_gear_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "game/vehicle/throttle_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/util/random.hpp"
#include "tests/support/vehicle_test_support.hpp"

namespace {

// Runs the driver controls in a small test world and checks angles, travel and gears after a known
// number of frames. The wheel gets pointer events, which are queued and take effect in the next
// frame, while the pedals, the button and the gear stick are driven through their own methods. The
// rigs set a component's fields in the callback given to add, so that they are in place when the
// component is enabled. The frame length sets most expected numbers: 0.34 s of travel is 17
// frames.
constexpr float kFrame = 0.02f;

// A wheel picture in the middle of a 1280×720 overlay canvas, so screen pixels are world units.
struct WheelRig : VehicleWorld {
  explicit WheelRig(float timeToReachLimit = 0.34f) {
    GameObject& canvas = engine->createObject("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    GameObject& picture = engine->createObject("steeringWheel", &canvas);
    auto& rect = picture.addComponent<RectTransform>();
    // Reaches 100 px from the centre to each side, so the touches at 60 px land on the picture.
    rect.sizeDelta = {200.0f, 200.0f};
    image = &picture.addComponent<Image>();
    wheel = &add<steeringWheel>(picture, [&](steeringWheel& w) {
      w.UI_Element = image;
      w.timeToReachLimit = timeToReachLimit;
    });
    frames(1, kFrame);  // lays the canvas out
  }
  // A point on a circle of 60 px around the wheel's centre, at `degrees` counter-clockwise.
  static Vec2 around(float degrees) {
    const float r = degrees * kDeg2Rad;
    return {640.0f + 60.0f * std::cos(r), 360.0f + 60.0f * std::sin(r)};
  }
  void push(PointerPhase phase, float degrees) {
    engine->pointers().push({1, phase, around(degrees)});
  }
  // Presses at `from` and drags one event per frame, `step` degrees counter-clockwise each.
  void drag(float from, float step, int events) {
    push(PointerPhase::Down, from);
    // The press gets a frame of its own and does not turn the wheel; only the drag events after it
    // do.
    frames(1, kFrame);
    for (int i = 1; i <= events; ++i) {
      push(PointerPhase::Drag, from + step * static_cast<float>(i));
      frames(1, kFrame);
    }
  }
  Image* image = nullptr;
  steeringWheel* wheel = nullptr;
};

TEST(SteeringWheel, AngleToIsTheDirectionInZeroTo360) {
  struct Case {
    Vec3 to;
    float degrees;
  };
  // Measured from (2, 3) and not from the origin, so a version that ignored the first point would
  // fail. Directions below the x axis give 270 or 315 rather than negative angles.
  for (const Case& c : std::vector<Case>{{{1, 0}, 0.0f},
                                         {{0, 1}, 90.0f},
                                         {{-1, 0}, 180.0f},
                                         {{0, -1}, 270.0f},
                                         {{1, -1}, 315.0f}})
    EXPECT_NEAR(steeringWheel::AngleTo({2, 3}, Vec3{2, 3} + c.to), c.degrees, 1e-4f) << c.degrees;
}

TEST(SteeringWheel, EachDragEventTurnsOneStepInTheSenseOfTheFinger) {
  struct Case {
    const char* what;
    float step;  // finger movement per event, degrees counter-clockwise
    int events;
    float angle;
  };
  // 200 / 0.34 = 588.235 degrees per second; one event per 0.02 s frame is 11.7647 degrees.
  const std::vector<Case> cases = {
      {"clockwise, 10 events", -2.0f, 10, 117.647f},
      {"clockwise, far enough for full lock", -1.0f, 30, 200.0f},
      {"counter-clockwise stops at the other lock", 3.0f, 40, -200.0f},
      {"a finger that does not move counts as clockwise", 0.0f, 5, 58.8235f},
  };
  // Only the sense of the movement matters, not its length. Ten events give 10 x 11.7647 =
  // 117.647; thirty would give about 353 but stop at the lock of 200, and forty the other way stop
  // at -200.
  for (const Case& c : cases) {
    WheelRig rig;
    rig.drag(100.0f, c.step, c.events);
    EXPECT_NEAR(rig.wheel->GetAngle(), c.angle, 1e-3f) << c.what;
    EXPECT_NEAR(rig.wheel->GetClampedValue(), c.angle / 200.0f, 1e-5f) << c.what;
    EXPECT_TRUE(rig.wheel->held()) << c.what;
    // The picture turns clockwise by the wheel's angle.
    EXPECT_NEAR(rig.image->transform().localRotation(), -c.angle, 1e-3f) << c.what;
  }
}

TEST(SteeringWheel, ZeroTimeToReachLimitLocksAtOnceAndSnapsBack) {
  WheelRig rig(0.0f);
  // With no time to reach the limit, a single drag event goes straight to full lock.
  rig.drag(100.0f, -1.0f, 1);
  EXPECT_FLOAT_EQ(rig.wheel->GetAngle(), 200.0f);
  // The release re-centres at once as well, within the same frame and without a ramp.
  rig.push(PointerPhase::Up, 98.0f);
  rig.frames(1, kFrame);
  EXPECT_FLOAT_EQ(rig.wheel->GetAngle(), 0.0f);
}

TEST(SteeringWheel, ReleaseTakesOneLastStepThenRecentresWithoutOvershoot) {
  WheelRig rig;
  rig.drag(100.0f, -1.0f, 5);  // 5 steps
  // The last drag was at 95, so the finger lifts while still moving clockwise and its final step
  // adds to the angle.
  rig.push(PointerPhase::Up, 94.0f);
  rig.frames(1, kFrame);
  // The up's drag step (6 steps), then this frame's re-centring: lerp by 0.02 / 0.34.
  const float afterRelease = 6.0f * 11.764706f * (1.0f - 0.02f / 0.34f);
  EXPECT_NEAR(rig.wheel->GetAngle(), afterRelease, 1e-3f);
  EXPECT_FALSE(rig.wheel->held());
  float previous = rig.wheel->GetAngle();
  // Each frame keeps 16/17 of the angle, so it shrinks towards 0 without passing it. From about
  // 66.4 degrees, 200 frames leave less than a thousandth of a degree.
  for (int i = 0; i < 200; ++i) {
    rig.frames(1, kFrame);
    EXPECT_LE(rig.wheel->GetAngle(), previous);
    EXPECT_GE(rig.wheel->GetAngle(), 0.0f);
    previous = rig.wheel->GetAngle();
  }
  EXPECT_LT(previous, 0.01f);
}

TEST(SteeringWheel, AReenabledWheelStillTurnsOneStepPerEvent) {
  WheelRig rig;
  // Being enabled twice must not make the wheel handle each event twice: ten events would then
  // reach the lock at 200 instead of 117.647.
  rig.wheel->setEnabled(false);
  rig.wheel->setEnabled(true);
  rig.drag(100.0f, -2.0f, 10);
  EXPECT_NEAR(rig.wheel->GetAngle(), 117.647f, 1e-3f);
}

TEST(SteeringWheel, APausedGameFreezesTheWheel) {
  WheelRig rig;
  rig.drag(100.0f, -1.0f, 5);
  const float held = rig.wheel->GetAngle();
  // With the time scale at 0 a frame has no length, so neither the drag, the release nor the
  // re-centring may move the wheel from its 58.8 degrees.
  rig.engine->clock().setTimeScale(0.0f);
  rig.push(PointerPhase::Drag, 80.0f);
  rig.frames(1, kFrame);
  rig.push(PointerPhase::Up, 80.0f);
  rig.frames(3, kFrame);
  EXPECT_FLOAT_EQ(rig.wheel->GetAngle(), held);
}

TEST(Pedal, RampsToFullTravelAndBackInItsTimeAndStaysWithinRange) {
  VehicleWorld world;
  auto& pedal = world.engine->createObject("throttlePedal").addComponent<pedalBehaviour>();
  struct Step {
    bool pressed;
    int frames;
    float load;
  };
  // 0.34 s is 17 frames of 0.02 s; every ramp step is 1/17.
  const std::vector<Step> steps = {
      {true, 5, 5.0f / 17.0f},   {true, 12, 1.0f},  {true, 10, 1.0f},
      {false, 4, 13.0f / 17.0f}, {false, 13, 0.0f}, {false, 5, 0.0f},
  };
  // The rows continue from one another: 5 and 12 frames make the full 17, ten more stay at 1, and
  // 4 frames of release leave 13/17. Pressing again while already pressed must not restart the
  // ramp.
  for (const Step& s : steps) {
    if (s.pressed)
      pedal.OnClickDown();
    else
      pedal.OnClickUp();
    world.frames(s.frames, kFrame);
    EXPECT_NEAR(pedal.load, s.load, 1e-5f) << s.pressed << " " << s.frames;
    EXPECT_GE(pedal.load, 0.0f);
    EXPECT_LE(pedal.load, 1.0f);
  }
}

TEST(Pedal, ThePictureTiltsWithTheTravel) {
  VehicleWorld world;
  GameObject& o = world.engine->createObject("brakePedal");
  o.addComponent<RectTransform>();
  // A starting turn that has to be gone afterwards, since the component sets the rotation itself.
  o.transform().setRotation(30.0f);
  auto& pedal = o.addComponent<pedalBehaviour>();
  pedal.OnClickDown();
  // 17 frames are full travel. The tilt of 25 degrees shows as a shortened picture, with a height
  // of cos 25°, about 0.906.
  world.frames(17, kFrame);
  EXPECT_NEAR(o.transform().rotation(), 0.0f, 1e-5f);
  EXPECT_NEAR(o.transform().localScale().y, std::cos(25.0f * kDeg2Rad), 1e-5f);
}

TEST(PressAndHoldButton, GivesTheTimeInTheFirstSecondThenTheFullValue) {
  struct Case {
    bool negative;
    int framesBefore;  // of 0.25 s
    float held;
  };
  for (const Case& c :
       std::vector<Case>{{false, 2, 0.5f}, {true, 2, -0.5f}, {false, 8, 1.0f}, {true, 8, -1.0f}}) {
    VehicleWorld world;
    auto& button = world.engine->createObject("button").addComponent<throttleBehaviour>();
    button.negative = c.negative;
    // The value depends on the game time at the press, not on how long the button is held: 2
    // frames are 0.5 s and give 0.5, while 8 frames are 2 s and give the full 1.
    world.frames(c.framesBefore, 0.25f);
    button.OnClickDown();
    EXPECT_FLOAT_EQ(button.speed(), c.held) << c.negative << " " << c.framesBefore;
    button.OnClickUp();
    EXPECT_FLOAT_EQ(button.speed(), 0.0f);
  }
}

// A gear stick with its picture, its click sound and a log of the gears it announces. The
// listeners are added in the callback, so the log also catches the gear announced on enabling.
// They hold a pointer to the rig, which must therefore stay where it is.
struct GearRig : VehicleWorld {
  GearRig() {
    GameObject& stick = engine->createObject("gearStick");
    image = &stick.addComponent<Image>();
    click = &stick.addComponent<AudioSource>();
    gear = &add<basicGearBehaviour>(stick, [&](basicGearBehaviour& g) {
      g.iconOn = {"gear_drive"};
      g.iconOff = {"gear_reverse"};
      g.onDrive.addListener([this] { events.push_back("drive"); });
      g.onRear.addListener([this] { events.push_back("rear"); });
    });
  }
  Image* image = nullptr;
  AudioSource* click = nullptr;
  basicGearBehaviour* gear = nullptr;
  std::vector<std::string> events;
};

TEST(GearStick, EnablingAnnouncesTheInitialGearSilently) {
  GearRig rig;
  EXPECT_EQ(rig.events, std::vector<std::string>{"drive"});
  EXPECT_TRUE(rig.gear->gearFlag());
  EXPECT_EQ(rig.image->sprite.name, "gear_drive");
  EXPECT_FALSE(rig.click->isPlaying());
}

TEST(GearStick, ClicksAlternateTheGearAndClickAtARandomPitchInRange) {
  GearRig rig;
  // Makes the random pitches the same in every run.
  Random::seed(3);
  // The first "drive" comes from enabling the stick, the other four from the clicks. Odd clicks
  // select reverse and even ones drive.
  const std::vector<std::string> expected = {"drive", "rear", "drive", "rear", "drive"};
  for (int i = 1; i < 5; ++i) {
    rig.gear->action();
    EXPECT_EQ(rig.gear->gearFlag(), i % 2 == 0);
    EXPECT_EQ(rig.image->sprite.name, i % 2 == 0 ? "gear_drive" : "gear_reverse");
    EXPECT_TRUE(rig.click->isPlaying());
    // The rig never sets this field, so the stick has to have found the audio source on its own
    // object.
    EXPECT_EQ(rig.gear->sfxAdded.get(), rig.click);
    EXPECT_GE(rig.click->pitch, 0.95f);
    EXPECT_LE(rig.click->pitch, 1.05f);
  }
  EXPECT_EQ(rig.events, expected);
}

TEST(GearStick, ReenablingResetsToTheInitialGear) {
  GearRig rig;
  // Leaves the stick in reverse, so the "drive" announced after re-enabling is a real change back.
  rig.gear->action();
  rig.gear->setEnabled(false);
  rig.gear->setEnabled(true);
  EXPECT_EQ(rig.events, (std::vector<std::string>{"drive", "rear", "drive"}));
  EXPECT_TRUE(rig.gear->gearFlag());
}

}  // namespace
