// Scene files whose car curves cannot be fitted are refused at load, with the file, the JSON
// pointer of the component and the field in the message; good curves load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "tests/support/vehicle_test_support.hpp"

namespace {

// The component text lands in the second object, so its first entry has the pointer
// /objects/1/components/0 that the tests look for. The text may also hold several components
// joined by commas, as the test of good curves does.
std::string sceneWith(const std::string& component) {
  return R"({"objects":[{"name":"other"},{"name":"car","components":[)" + component + "]}]}";
}

TEST(VehicleCurveChecks, UnfittableCurvesAndShortGearListsAreRefused) {
  struct Case {
    std::string component;
    std::string expected;
  };
  // This string and the motor one below stay without their closing brace, so a case can append its
  // own data field before it closes the object.
  const std::string steering = R"({"kind":"AckermannSteeringGeometry")";
  const std::string motor = R"({"kind":"engineBehaviour","gearRatios":[3.0,1.5,-3.0])";
  const std::string curve = R"("data":[[1000,200],[3000,300]])";
  const std::string noFit = "data: the curve needs at least two points with different x values";
  // Three points that share x 0.5 are refused like a lone point: what counts is different x
  // values, not the number of points. The motor cases carry three gears so that just the curve is
  // at fault, and the gear cases carry a good curve.
  const std::vector<Case> cases = {
      {steering + "}", noFit + ", and there is none"},
      {steering + R"(,"data":[]})", noFit},
      {steering + R"(,"data":[[0.5,0.3]]})", noFit},
      {steering + R"(,"data":[[0.5,0.3],[0.5,0.9],[0.5,1.0]]})", noFit},
      {motor + R"(,"data":[[2000,250],[2000,300]]})", noFit},
      {R"({"kind":"engineBehaviour",)" + curve + "}",
       "gearRatios: needs at least 2 entries, got 0"},
      {R"({"kind":"engineBehaviour","gearRatios":[3.0],)" + curve + "}",
       "gearRatios: needs at least 2 entries, got 1"},
  };
  for (const Case& c : cases) {
    // A new world and log for each case keep an earlier case's message or car from deciding a
    // later one.
    VehicleWorld world;
    LogCapture log;
    EXPECT_FALSE(world.engine->scenes().loadSceneFromText("level.json", sceneWith(c.component)))
        << c.component;
    EXPECT_TRUE(log.contains("level.json: /objects/1/components/0: " + c.expected))
        << c.component << "\n got: " << (log.errors().empty() ? "" : log.errors()[0]);
    EXPECT_EQ(world.engine->find("car"), nullptr);
  }
}

TEST(VehicleCurveChecks, WrongTypesAreLeftToTheFieldCheck) {
  VehicleWorld world;
  LogCapture log;
  EXPECT_FALSE(world.engine->scenes().loadSceneFromText(
      "level.json", sceneWith(R"({"kind":"AckermannSteeringGeometry","data":[["a",1],[2]]})")));
  EXPECT_TRUE(log.contains("/objects/1/components/0/data")) << log.errors()[0];
}

TEST(VehicleCurveChecks, FittableCurvesLoad) {
  VehicleWorld world;
  // The engine points are out of order and repeat x 1000, yet 1000 and 3000 are two different
  // values, which is enough. Two gear ratios are the smallest list accepted.
  EXPECT_TRUE(world.engine->scenes().loadSceneFromText(
      "level.json", sceneWith(R"({"kind":"AckermannSteeringGeometry","data":[[0,0.3],[1,0.6]]},)"
                              R"({"kind":"engineBehaviour","gearRatios":[3.0,-3.0],)"
                              R"("data":[[3000,300],[1000,200],[1000,210]]})")));
  EXPECT_NE(world.engine->find("car"), nullptr);
}

}  // namespace
