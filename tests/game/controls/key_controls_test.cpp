// Keys and gamepad play level_1 through its on-screen controls: the real scene on a real engine,
// with the key controls installed as the window does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runners/runtime.hpp"
#include "game/controls/key_controls.hpp"
#include "game/vehicle/ack_steer_behaviour.hpp"
#include "game/vehicle/basic_gear_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "tests/support/headless_run.hpp"
#include "tests/support/store_scene.hpp"

namespace {

// Each test gets a fresh engine with level_1 loaded, so held keys and pressed pedals cannot leak
// from one test into the next. Keys go in through the engine's input and are judged on the
// on-screen controls themselves, their load, angle or flag, or on the car they move.
struct KeyControlsTest : ::testing::Test {
  std::unique_ptr<Engine> engine;
  float dt = 1.0f / 60.0f;

  void SetUp() override {
    engine = std::make_unique<Engine>(gameRegistry());
    // Progress is kept in memory and ads are off, so a run neither reads nor leaves saved data and
    // no ad gets in the way of the level.
    RuntimeOptions runtime;
    runtime.memoryStore = true;
    runtime.adsDisabled = true;
    installRuntime(*engine, runtime);
    installKeyControls(*engine);
    ASSERT_TRUE(engine->scenes().loadScene("level_1"));
    // Two frames let the freshly loaded scene get going before a test looks at its controls.
    frames(2);
  }
  // The frame length is read from the member dt, so a test can change the frame rate before it
  // calls this.
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine->runFrame(dt);
  }
  // The object is looked up by name on every call, so this also works after a test has loaded
  // another scene. The name must exist there and carry a T, because the result is dereferenced.
  template <class T>
  T& control(const char* name) {
    GameObject* o = engine->find(name);
    EXPECT_TRUE(o) << name;
    return *o->getComponent<T>();
  }
  steeringWheel& wheel() { return control<steeringWheel>("steeringWheel"); }
  Vec2 carPosition() { return engine->find("car")->transform().position().xy(); }
  // Past the ready button and its countdown.
  void startDriving() {
    // The button is pressed at its centre through the pointer system, the same way a finger would
    // reach it. The 200 frames are 3.3 seconds at the default dt.
    engine->pointers().pressAt(PointerSystem::centreOf(*engine->find("readyButton")));
    frames(200);
  }
};

// A key name, or "" for the gamepad's "Vertical" axis held at `axis`.
struct PedalCase {
  const char* key;
  float axis;
  const char* pedal;
};

// Each case holds its input for half a second, which is enough for a full load, and then lets go
// for as long, so the next case starts from a pedal at rest. The ready button is not needed: the
// pedals answer before the drive begins.
TEST_F(KeyControlsTest, KeysAndTriggersHoldThePedals) {
  for (const PedalCase c : {PedalCase{"up", 0, "throttlePedal"}, PedalCase{"w", 0, "throttlePedal"},
                            PedalCase{"down", 0, "brakePedal"}, PedalCase{"s", 0, "brakePedal"},
                            PedalCase{"", 1, "throttlePedal"}, PedalCase{"", -1, "brakePedal"}}) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.axis) + " " + c.pedal);
    // An empty key name means the case is played on the gamepad axis instead.
    if (*c.key)
      engine->input().setKey(c.key, true);
    else
      engine->input().holdAxis("Vertical", c.axis);
    frames(30);
    EXPECT_TRUE(control<pedalBehaviour>(c.pedal).pressed());
    EXPECT_FLOAT_EQ(control<pedalBehaviour>(c.pedal).load, 1.0f);
    if (*c.key)
      engine->input().setKey(c.key, false);
    else
      engine->input().releaseAxis("Vertical");
    frames(30);
    EXPECT_FALSE(control<pedalBehaviour>(c.pedal).pressed());
    EXPECT_FLOAT_EQ(control<pedalBehaviour>(c.pedal).load, 0.0f);
  }
}

TEST_F(KeyControlsTest, AHalfPulledTriggerKeepsThePedalNearHalfway) {
  engine->input().holdAxis("Vertical", 0.5f);
  for (int i = 0; i < 60; ++i) {
    frames(1);
    // The first frames are the way up from 0 and are not judged. After them the load is checked on
    // every frame and not just at the end, so a swing beyond 0.1 either side of halfway fails.
    if (i > 20) {
      EXPECT_NEAR(control<pedalBehaviour>("throttlePedal").load, 0.5f, 0.1f);
    }
  }
}

TEST_F(KeyControlsTest, HoldingUpDrivesTheCarAfterTheReadyButton) {
  startDriving();
  const Vec2 start = carPosition();
  engine->input().setKey("up", true);
  frames(60);
  // The distance is measured without its direction, so the test does not depend on which way the
  // level places the car.
  EXPECT_GT((carPosition() - start).length(), 0.5f);
}

struct SteerCase {
  const char* key;  // "" for the stick at `stick`
  float stick;
  float expected;  // the wheel's clamped value it settles at
};

// Left is negative and right positive, and a stick at half way must settle at half of the wheel's
// range. The wheel gets one second to arrive and two to come back, and the return is held to the
// tighter tolerance because the next case starts from there.
TEST_F(KeyControlsTest, SteeringTurnsTheWheelAndLettingGoRecentresIt) {
  for (const SteerCase c :
       {SteerCase{"left", 0, -1}, SteerCase{"a", 0, -1}, SteerCase{"right", 0, 1},
        SteerCase{"d", 0, 1}, SteerCase{"", 0.5f, 0.5f}, SteerCase{"", -1, -1}}) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stick));
    if (*c.key)
      engine->input().setKey(c.key, true);
    else
      engine->input().holdAxis("Horizontal", c.stick);
    frames(60);
    EXPECT_TRUE(wheel().held());
    EXPECT_NEAR(wheel().GetClampedValue(), c.expected, 0.05f);
    if (*c.key)
      engine->input().setKey(c.key, false);
    else
      engine->input().releaseAxis("Horizontal");
    frames(120);
    EXPECT_FALSE(wheel().held());
    EXPECT_NEAR(wheel().GetClampedValue(), 0.0f, 0.01f);
  }
}

// At a high frame rate the finger runs out of room before full lock and takes the wheel again;
// the wheel must keep turning the same way throughout.
TEST_F(KeyControlsTest, ALongTurnRegripsWithoutTurningBack) {
  // Set after the level has loaded, so only the turn itself runs at the high rate. The 400 frames
  // below are about 0.83 seconds.
  dt = 1.0f / 480.0f;
  engine->input().setKey("right", true);
  float last = wheel().GetAngle();
  for (int i = 0; i < 400; ++i) {
    frames(1);
    // An equal angle is allowed, since the wheel may stand still for a frame, for example while it
    // is gripped anew or at full lock. A smaller one would mean that it turned back.
    EXPECT_GE(wheel().GetAngle(), last) << "frame " << i;
    last = wheel().GetAngle();
  }
  EXPECT_NEAR(wheel().GetClampedValue(), 1.0f, 0.01f);
}

// The gear has keys of its own: Enter, Space and gamepad A belong to the menus' buttons.
TEST_F(KeyControlsTest, GAndGamepadYChangeGearOncePerPressAndSpaceDoesNot) {
  // The starting gear is read from the level and not assumed. From here on the test counts changes
  // against it.
  const bool drive = control<basicGearBehaviour>("baseicGearStick").gearFlag();
  bool expected = drive;
  const struct {
    const char* key;
    bool shifts;
  } cases[] = {{"g", true}, {"gamepad y", true}, {"space", false}, {"r", false}};
  for (const auto& [key, shifts] : cases) {
    SCOPED_TRACE(key);
    engine->input().setKey(key, true);
    // The key stays down for ten frames so that a gear change on every held frame would show: ten
    // flips would end where they began and miss the expected value.
    frames(10);
    if (shifts) expected = !expected;
    EXPECT_EQ(control<basicGearBehaviour>("baseicGearStick").gearFlag(), expected);
    engine->input().setKey(key, false);
    // Letting go must not count as a second press, so the flag is compared again after the
    // release.
    frames(2);
    EXPECT_EQ(control<basicGearBehaviour>("baseicGearStick").gearFlag(), expected);
  }
}

TEST_F(KeyControlsTest, EscapePausesAndResumesThroughTheLevelsButtons) {
  startDriving();
  const float before = engine->clock().time();
  engine->input().setKey("escape", true);
  frames(3);
  engine->input().setKey("escape", false);
  // Half a second of frames passes after the pause. Game time may have grown by the few frames
  // before the pause took hold, but by less than 0.1 in all.
  frames(30);
  EXPECT_EQ(engine->clock().timeScale(), 0.0f);
  EXPECT_NE(engine->find("pausePanel"), nullptr);
  EXPECT_LT(engine->clock().time() - before, 0.1f);
  engine->input().setKey("escape", true);
  frames(3);
  engine->input().setKey("escape", false);
  frames(3);
  EXPECT_EQ(engine->clock().timeScale(), 1.0f);
  // Once play resumes, the panel can no longer be found by its name.
  EXPECT_EQ(engine->find("pausePanel"), nullptr);
}

// In this level the wheel object is called "steerwheel", so the keys have to reach a control that
// level_1 does not have under that name. Throttle and steering are held together, because the car
// has to roll before its turned front wheels can change its heading.
TEST_F(KeyControlsTest, KeysDriveAndSteerTheRigidBodyCarThroughItsSteerwheel) {
  ASSERT_TRUE(engine->scenes().loadScene("level_21"));
  frames(2);
  startDriving();
  const Vec2 start = carPosition();
  engine->input().setKey("up", true);
  engine->input().setKey("left", true);
  frames(90);
  EXPECT_TRUE(control<steeringWheel>("steerwheel").held());
  const float wheelAngle = engine->find("wheelFL")->getComponent<ackSteerBehaviour>()->wheelAngle();
  // The signs differ between the two tests of steering: left is a negative clamped value on the
  // steering wheel but a positive angle on the front wheels and on the car's rotation.
  EXPECT_GT(wheelAngle, 20.0f) << "the front wheels turn left";
  EXPECT_GT((carPosition() - start).length(), 0.5f);
  EXPECT_GT(engine->find("car")->transform().rotation(), 5.0f) << "and the car follows them";
}

// driving_wired with every control under a name of its own, the car wired to each: the keys must
// follow the car's references, since no control carries its usual name.
std::string renamedControlsScene() {
  std::ifstream in(std::filesystem::path(PARKING_ASSET_DIR) / "scenes" / "driving_wired.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  // The scene is changed as JSON before the engine sees it. Objects are renamed first, then the
  // car's references, then the remaining paths as plain text, so that no reference is left
  // pointing at an old name.
  for (auto& root : scene["objects"]) {
    if (root["name"] == "Canvas") {
      // The first child of Canvas is the group that the paths below call "controls".
      for (auto& child : root["children"][0]["children"]) {
        if (child["name"] == "steeringWheel") child["name"] = "helm";
        if (child["name"] == "throttlePedal") child["name"] = "gasPedal";
      }
    }
    if (root["name"] == "car") {
      for (auto& c : root["components"]) {
        if (c["kind"] == "AckermannSteeringGeometry")
          c["_steeringWheelInput"] = "/Canvas/controls/helm";
        if (c["kind"] == "engineBehaviour") c["throttlePedal"] = "/Canvas/controls/gasPedal";
      }
    }
  }
  // The controls' own wiring follows them to their new paths.
  std::string text = scene.dump();
  // The search goes over the whole dumped text, so a path is replaced wherever it stands, also
  // inside a longer one. Continuing from the place of the last replacement ends, because neither
  // new path contains the old one.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{
                                     "/Canvas/controls/steeringWheel", "/Canvas/controls/helm"},
                                 {"/Canvas/controls/throttlePedal", "/Canvas/controls/gasPedal"}})
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
      text.replace(at, from.size(), to);
  return text;
}

TEST_F(KeyControlsTest, KeysPressTheControlsTheCarIsWiredToWhateverTheirNames) {
  ASSERT_TRUE(engine->scenes().loadSceneFromText("renamed", renamedControlsScene()));
  frames(2);
  // These three guard the test itself: if a control still had its usual name, the keys could find
  // it by that name and the checks below would prove nothing.
  ASSERT_EQ(engine->find("throttlePedal"), nullptr);
  ASSERT_EQ(engine->find("brakePedal"), nullptr);
  ASSERT_EQ(engine->find("steeringWheel"), nullptr);
  const struct {
    const char* key;
    // The brake is not renamed above, so "footBrake" is the name it already has in the scene file.
    const char* pedal;
  } pedals[] = {{"up", "gasPedal"}, {"down", "footBrake"}};
  for (const auto& [key, name] : pedals) {
    SCOPED_TRACE(key);
    engine->input().setKey(key, true);
    frames(30);
    EXPECT_TRUE(control<pedalBehaviour>(name).pressed());
    engine->input().setKey(key, false);
    frames(30);
    EXPECT_FALSE(control<pedalBehaviour>(name).pressed());
  }
  engine->input().setKey("right", true);
  frames(60);
  EXPECT_TRUE(control<steeringWheel>("helm").held());
  EXPECT_NEAR(control<steeringWheel>("helm").GetClampedValue(), 1.0f, 0.05f);
}

// The headless runner plays a script's keys and sticks through the same controls as the window,
// the same way on every run.
TEST(HeadlessKeys, DriveTheOnScreenControlsAsInTheWindowAndRepeatExactly) {
  TempFolder folder;
  // A traced value is named by object path, component and field, and the same string is the key
  // under which each frame's value is read back.
  const std::string pedal = "/Canvas/controls/throttlePedal:pedalBehaviour.load";
  const std::string wheel = "/Canvas/controls/steeringWheel:steeringWheel._wheelAngle";
  // Runs the real binary for 60 frames with the given script. Every run is given the same store
  // path inside the temporary folder, which must outlive all of them.
  auto drive = [&](const std::string& script) {
    return runHeadlessBinary(folder.path(),
                             "--no-ads --scene level_1 --frames 60 --store " +
                                 (folder.path() / "store").string() + " --trace " + pedal + "," +
                                 wheel,
                             script);
  };
  // A script line starts with its frame number. The release is written "UP" for a key pressed as
  // "Up", so key names have to match regardless of case.
  const HeadlessTrace keys = drive("2 key Up down\n2 key left down\n40 key UP up\n");
  ASSERT_TRUE(keys.exitedCleanly) << keys.stderrText;
  // The trace has one entry more than the frames asked for, so index 60 is the last frame and an
  // index can be read as a frame number.
  ASSERT_EQ(keys.frames.size(), 61u);
  EXPECT_GT(keys.frames[30][pedal].get<float>(), 0.0f) << "Up holds the throttle";
  // Frame 39 is the last one before the release at frame 40, and by frame 60 the pedal must have
  // come back some way. Left is not released and stays held to the end.
  EXPECT_LT(keys.frames[60][pedal].get<float>(), keys.frames[39][pedal].get<float>())
      << "and lets it go";
  EXPECT_NE(keys.frames[30][wheel].get<float>(), 0.0f) << "Left turns the wheel";
  const HeadlessTrace again = drive("2 key Up down\n2 key left down\n40 key UP up\n");
  // Every frame is compared as a whole, both traced values at once, starting with frame 1.
  for (std::size_t f = 1; f < keys.frames.size(); ++f)
    ASSERT_EQ(keys.frames[f], again.frames[f]) << "frame " << f;

  // An axis line is a stick held, as a recorded gamepad run writes it: the window's controls
  // follow it, and a released stick hands the pedal back.
  const HeadlessTrace axis = drive("2 axis Vertical 1\n30 axis Vertical release\n");
  ASSERT_TRUE(axis.exitedCleanly) << axis.stderrText;
  EXPECT_GT(axis.frames[29][pedal].get<float>(), 0.5f) << "the stick holds the throttle";
  EXPECT_LT(axis.frames[60][pedal].get<float>(), axis.frames[29][pedal].get<float>());

  // The first line is valid, with a lower-case key name, so the message has to point at the second
  // one. An unknown key ends the run with an error and is not skipped.
  const HeadlessTrace unknown = drive("1 key up down\n2 key Shift down\n");
  EXPECT_FALSE(unknown.exitedCleanly);
  EXPECT_NE(unknown.stderrText.find("script.txt:2: unknown key \"Shift\""), std::string::npos)
      << unknown.stderrText;
}

}  // namespace
