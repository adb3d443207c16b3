// References a component looks up itself when they are empty may be set by the scene data instead:
// checked like any other reference, they win over the lookup, and internal state stays refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/reference_list.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/util/log.hpp"
#include "tests/support/parking_runner.hpp"

namespace {

using Json = nlohmann::json;

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SceneReferences, DocumentListsWhatTheRegistryLetsScenesSet) {
  const std::filesystem::path doc =
      std::filesystem::path(PARKING_TEST_DATA_DIR) / ".." / ".." / "docs" / "scene-format.md";
  const std::string text = readFile(doc);
  const std::string begin =
      "<!-- settable references: begin (generated, do not edit by hand) -->\n";
  const std::string end = "<!-- settable references: end -->";
  const auto from = text.find(begin);
  const auto to = text.find(end);
  ASSERT_NE(from, std::string::npos) << doc;
  ASSERT_NE(to, std::string::npos) << doc;
  const std::string listed = text.substr(from + begin.size(), to - from - begin.size());
  EXPECT_EQ(listed, lookedUpReferenceTable(gameRegistry()))
      << "docs/scene-format.md is out of date: paste the output of "
         "build/<preset>/tools/parking_scene_references between its markers";
}

// One object carrying `component` plus the objects it may point at: a pedal "/pedal", an image
// "/gauge" and a bare object "/plain".
std::string sceneWith(const std::string& component) {
  return R"({"objects": [
    {"name": "pedal", "components": [{"kind": "pedalBehaviour"}]},
    {"name": "gauge", "components": [{"kind": "RectTransform"}, {"kind": "Image"}]},
    {"name": "plain"},
    {"name": "car", "components": [)" +
         component + "]}]}";
}

TEST(SceneReferences, CheckedLikeAnyReferenceWhileInternalStateStaysRefused) {
  struct Case {
    std::string component;
    std::string error;  // empty: accepted
  };
  const std::string at = "check: /objects/3/components/0/";
  const Case cases[] = {
      // references the component would look up: any object with the right component
      {R"({"kind": "forcesBehaviour", "_brakePedal": "/pedal", "_brakeIndicator": "/gauge"})", ""},
      {R"({"kind": "forcesBehaviour", "_brakePedal": null})", ""},
      {R"({"kind": "engineBehaviour", "data": [[1000, 180], [2000, 240]], "gearRatios": [3, -3],
           "_throttleIndicator": "/gauge"})",
       ""},
      {R"({"kind": "parkingSlotBehaviour", "_oneStar": "/plain"})", ""},
      {R"({"kind": "forcesBehaviour", "_brakePedal": "/gauge"})",
       at + "_brakePedal: expected an object with a pedalBehaviour component at \"/gauge\", got "
            "\"/gauge\""},
      {R"({"kind": "forcesBehaviour", "_brakePedal": "/nowhere"})",
       at + "_brakePedal: expected the path of an object in this file, not \"/nowhere\", got "
            "\"/nowhere\""},
      {R"({"kind": "gameBehaviour", "_cronoIndicator": 3})",
       at + "_cronoIndicator: expected an object path to an object with the component, or null, "
            "got 3"},
      // internal state: the same refusal as for any private field
      {R"({"kind": "forcesBehaviour", "_speed": 1})",
       at + "_speed: \"_speed\" is internal state; expected a public field of forcesBehaviour, "
            "got 1"},
      {R"({"kind": "parkingDetectorBehaviour", "_parkingSlot": "/plain"})",
       at + "_parkingSlot: \"_parkingSlot\" is internal state; expected a public field of "
            "parkingDetectorBehaviour, got \"/plain\""},
      {R"({"kind": "steeringWheel", "_rectT": "/gauge"})",
       at + "_rectT: \"_rectT\" is internal state; expected a public field of steeringWheel, got "
            "\"/gauge\""},
      {R"({"kind": "gameBehaviour", "_countDownTimer": 0})",
       at + "_countDownTimer: \"_countDownTimer\" is internal state; expected a public field of "
            "gameBehaviour, got 0"},
  };
  for (const auto& c : cases) {
    const ParsedScene parsed = parseScene("check", sceneWith(c.component), gameRegistry());
    if (c.error.empty()) {
      EXPECT_TRUE(parsed.errors.empty()) << c.component << "\n" << parsed.errors[0];
    } else {
      EXPECT_EQ(parsed.errors, std::vector<std::string>{c.error}) << c.component;
    }
  }
}

// A read of a field as traces see it: a reference reads as its target's path.
Json read(const Component& c, const std::string& field) {
  const FieldInfo* f = c.kind()->field(field);
  return f ? f->read(c) : Json();
}

TEST(SceneReferences, SetReferenceWinsOverTheLookupThatFillsAnEmptyOne) {
  // Both cars would find "brakePedal", "brakeIndicator" and "throttleIndicator" by name and their
  // engine on their own object, the rigid-body steering its wheel "steerwheel", and the slots their
  // children "oneStar"; the wired ones keep what the scene gave them.
  const char* scene = R"({"objects": [
    {"name": "brakePedal", "components": [{"kind": "pedalBehaviour"}]},
    {"name": "footBrake", "components": [{"kind": "pedalBehaviour"}]},
    {"name": "brakeIndicator", "components": [{"kind": "RectTransform"}, {"kind": "Image"}]},
    {"name": "throttleIndicator", "components": [{"kind": "RectTransform"}, {"kind": "Image"}]},
    {"name": "gauge", "components": [{"kind": "RectTransform"}, {"kind": "Image"}]},
    {"name": "wired", "components": [
      {"kind": "AckermannSteeringGeometry", "data": [[0, 0.3], [1, 0.5]]},
      {"kind": "engineBehaviour", "data": [[1000, 180], [2000, 240]], "gearRatios": [3, -3],
       "_throttleIndicator": "/gauge"},
      {"kind": "forcesBehaviour", "_brakePedal": "/footBrake", "_brakeIndicator": "/gauge",
       "_eBehaviour": "/found"}]},
    {"name": "found", "components": [
      {"kind": "AckermannSteeringGeometry", "data": [[0, 0.3], [1, 0.5]]},
      {"kind": "engineBehaviour", "data": [[1000, 180], [2000, 240]], "gearRatios": [3, -3]},
      {"kind": "forcesBehaviour"}]},
    {"name": "steerwheel", "components": [{"kind": "steeringWheel"}]},
    {"name": "otherWheel", "components": [{"kind": "steeringWheel"}]},
    {"name": "rigidWired", "components": [{"kind": "ackSteerBehaviour",
                                           "_steerWheelInput": "/otherWheel"}]},
    {"name": "rigidFound", "components": [{"kind": "ackSteerBehaviour"}]},
    {"name": "wiredSlot", "components": [{"kind": "parkingSlotBehaviour", "_oneStar": "/gauge"}],
     "children": [{"name": "oneStar"}]},
    {"name": "foundSlot", "components": [{"kind": "parkingSlotBehaviour"}],
     "children": [{"name": "oneStar"}]}
  ]})";
  LogCapture log;
  Engine engine(gameRegistry());
  ASSERT_TRUE(engine.scenes().loadSceneFromText("wiring", scene)) << log.errors()[0];
  engine.runFrame(0.02f);
  const struct {
    const char* object;
    const char* kind;
    const char* field;
    Json expected;
  } cases[] = {
      {"wired", "forcesBehaviour", "_brakePedal", "/footBrake"},
      {"found", "forcesBehaviour", "_brakePedal", "/brakePedal"},
      {"wired", "forcesBehaviour", "_brakeIndicator", "/gauge"},
      {"found", "forcesBehaviour", "_brakeIndicator", "/brakeIndicator"},
      {"wired", "engineBehaviour", "_throttleIndicator", "/gauge"},
      {"found", "engineBehaviour", "_throttleIndicator", "/throttleIndicator"},
      {"wired", "forcesBehaviour", "_aGeometry", "/wired"},
      {"wired", "forcesBehaviour", "_eBehaviour", "/found"},
      {"found", "forcesBehaviour", "_eBehaviour", "/found"},
      {"rigidWired", "ackSteerBehaviour", "_inputSteer", "/otherWheel"},
      {"rigidFound", "ackSteerBehaviour", "_inputSteer", "/steerwheel"},
      {"wiredSlot", "parkingSlotBehaviour", "_oneStar", "/gauge"},
      {"foundSlot", "parkingSlotBehaviour", "_oneStar", "/foundSlot/oneStar"},
  };
  for (const auto& c : cases) {
    const GameObject* object = engine.find(c.object);
    ASSERT_TRUE(object) << c.object;
    const Component* component = nullptr;
    for (const auto& each : object->components())
      if (each->kind() && each->kind()->name == c.kind) component = each.get();
    ASSERT_TRUE(component) << c.object << " " << c.kind;
    EXPECT_EQ(read(*component, c.field), c.expected) << c.object << " " << c.kind << "." << c.field;
  }
}

// The shipped scene that names its brake pedal "footBrake" and wires the car to it, driven through
// the game binary's headless runner: that pedal brakes the car and fills the wired gauge, exactly
// as the "driving" scene's pedal found by its name does.
TEST(SceneReferences, CarBrakesWithAPedalWiredUnderAnotherName) {
  ParkingRunner runner("wired-brake");
  const int throttleOff = 60, brakeOn = 70, frames = 150;
  auto script = [&](const std::string& brake) {
    return "2 hold /Canvas/controls/throttlePedal\n" + std::to_string(throttleOff) +
           " release /Canvas/controls/throttlePedal\n" + std::to_string(brakeOn) +
           " hold /Canvas/controls/" + brake + "\n";
  };
  const std::string speed = "/car:forcesBehaviour._speed";
  const std::string input = "/car:forcesBehaviour._input";
  const std::string pedal = "/car:forcesBehaviour._brakePedal";
  const auto wired =
      runner.run("driving_wired", script("footBrake"), frames,
                 {speed, input, pedal, "/Canvas/controls/footBrakeGauge:Image.fillAmount"});
  const auto found =
      runner.run("driving", script("brakePedal"), frames,
                 {speed, input, pedal, "/Canvas/controls/brakeIndicator:Image.fillAmount"});
  ASSERT_EQ(wired.size(), static_cast<std::size_t>(frames) + 1);
  ASSERT_EQ(found.size(), wired.size());

  EXPECT_EQ(wired[1][pedal], "/Canvas/controls/footBrake");
  EXPECT_EQ(found[1][pedal], "/Canvas/controls/brakePedal");
  const std::string wiredGauge = "/Canvas/controls/footBrakeGauge:Image.fillAmount";
  const std::string foundGauge = "/Canvas/controls/brakeIndicator:Image.fillAmount";
  const float cruising = wired[brakeOn - 1][speed].get<float>();
  ASSERT_GT(cruising, 1.0f) << "the car should be moving before the brake";
  EXPECT_EQ(wired[brakeOn - 1][input], 0.0f);
  EXPECT_LT(wired[brakeOn + 20][input].get<float>(), -0.9f);
  EXPECT_GT(wired[brakeOn + 20][wiredGauge].get<float>(), 0.9f);
  EXPECT_LT(wired[frames][speed].get<float>(), 0.05f) << "held, the brake stops the car";
  for (int f = 1; f <= frames; ++f) {
    EXPECT_EQ(wired[f][speed], found[f][speed]) << "frame " << f;
    EXPECT_EQ(wired[f][input], found[f][input]) << "frame " << f;
    EXPECT_EQ(wired[f][wiredGauge], found[f][foundGauge]) << "frame " << f;
  }
}

}  // namespace
