// The path guide: its arc lies on the steering geometry's turning circle, and on level_1 through
// the headless runner the arc's end is where the car gets to after driving that far with the
// wheel held.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "game/assists/path_guide_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/parking_runner.hpp"

namespace {

constexpr float kDeg = 0.017453292f;

TEST(PathGuideArc, FollowsTheTurningCircleForTheGivenDistance) {
  struct Case {
    float radius, distance;
  };
  const Case cases[] = {{0.0f, 8.4f},  {0.0f, -8.4f},  {4.2f, 8.4f}, {-4.2f, 8.4f},
                        {4.2f, -8.4f}, {-6.5f, -5.0f}, {30.0f, 8.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("radius " + std::to_string(c.radius) + ", distance " + std::to_string(c.distance));
    const auto points = pathGuideBehaviour::arc(c.radius, c.distance, 24);
    ASSERT_EQ(points.size(), 25u);
    EXPECT_EQ(points.front().x, 0.0f);
    EXPECT_EQ(points.front().y, 0.0f);
    float walked = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
      walked += (points[i] - points[i - 1]).length();
      if (c.radius != 0.0f) {
        EXPECT_NEAR(std::hypot(points[i].x, points[i].y - c.radius), std::fabs(c.radius), 1e-4f);
      } else {
        EXPECT_EQ(points[i].y, 0.0f);
      }
    }
    // Chords of a 24-piece polyline are a hair shorter than the arc.
    EXPECT_NEAR(walked, std::fabs(c.distance), 0.01f);
    // The first piece leaves along the heading, ahead when driving forwards.
    EXPECT_EQ(points[1].x > 0.0f, c.distance > 0.0f);
    // On the side of the turning centre, forwards or backwards.
    if (c.radius != 0.0f) {
      EXPECT_EQ(points.back().y > 0.0f, c.radius > 0.0f) << "sideways " << points.back().y;
    }
  }
}

// Level 1's wheel: centre at (150, 150) px from the bottom-left of the 1280×720 canvas.
constexpr float kWheelX = 150.0f, kWheelY = 150.0f;

std::string pointer(int frame, const char* verb, float degrees) {
  const int px = static_cast<int>(std::lround(kWheelX + 100.0f * std::cos(degrees * kDeg)));
  const int py = static_cast<int>(std::lround(kWheelY + 100.0f * std::sin(degrees * kDeg)));
  return std::to_string(frame) + " pointer " + verb + " " + std::to_string(px) + " " +
         std::to_string(720 - py) + "\n";
}

struct Pose {
  float x, y, degrees;
};

Pose poseAt(const nlohmann::json& line) {
  const auto& car = line["/car"];
  return {car[0].get<float>(), car[1].get<float>(), car[2].get<float>()};
}

// Drives level_1 with the wheel turned `wheelDegrees` (clockwise: right) and held, in `gear`
// ("forward" or "reverse"), and checks where the car is once it has driven the guide's length.
void checkGuideEnd(float wheelDegrees, bool reverse) {
  std::string script = "5 press /Canvas/readyButton\n";
  const int wheelDown = 170, wheelTurned = wheelDown + 20;
  for (int f = wheelDown; f <= wheelTurned; ++f)
    script += pointer(f, f == wheelDown ? "down" : "drag",
                      90.0f - wheelDegrees * static_cast<float>(f - wheelDown) / 20.0f);
  // The finger stays down: the wheel holds its angle.
  if (reverse) script += "195 press /Canvas/controls/baseicGearStick\n";
  script += "200 hold /Canvas/controls/throttlePedal\n400 release /Canvas/controls/throttlePedal\n";

  const char* kRadius = "/car:AckermannSteeringGeometry._turningRadius";
  const char* kPoints = "/car/pathGuide:LineRenderer.points";
  const char* kShown = "/car/pathGuide:pathGuideBehaviour.shown";
  const char* kLength = "/car/pathGuide:pathGuideBehaviour.pathLength";
  ParkingRunner runner("path-guide");
  const int frames = 700;
  const auto trace =
      runner.run("level_1", script, frames, {"/car", kRadius, kPoints, kShown, kLength});
  ASSERT_EQ(trace.size(), static_cast<std::size_t>(frames) + 1);

  // Read the guide once the car rolls on a settled wheel.
  const int from = 260;
  const auto& at = trace[from];
  ASSERT_TRUE(at[kShown].get<bool>()) << "the guide is on by default on level 1";
  const float radius = at[kRadius].get<float>();
  ASSERT_NE(radius, 0.0f);
  EXPECT_EQ(radius<0.0f, wheelDegrees> 0.0f) << "a right turn has its centre on the right";
  const auto& points = at[kPoints];
  ASSERT_GE(points.size(), 2u);
  const Pose start = poseAt(at);
  const float c = std::cos(start.degrees * kDeg), s = std::sin(start.degrees * kDeg);
  const float lx = points.back()[0].get<float>(), ly = points.back()[1].get<float>();
  const float endX = start.x + c * lx - s * ly, endY = start.y + s * lx + c * ly;
  const float length = at[kLength].get<float>();
  EXPECT_NEAR(length, 2.0f * 4.2f, 1e-4f) << "two car lengths";

  // Walk the car's traced path from there until it has covered the guide's length.
  float walked = 0.0f;
  Pose prev = start;
  for (int f = from + 1; f <= frames; ++f) {
    ASSERT_EQ(trace[f][kRadius].get<float>(), radius) << "frame " << f << ": the wheel moved";
    const Pose p = poseAt(trace[f]);
    const float step = std::hypot(p.x - prev.x, p.y - prev.y);
    if (walked + step >= length) {
      const float t = (length - walked) / step;
      const float x = prev.x + (p.x - prev.x) * t, y = prev.y + (p.y - prev.y) * t;
      EXPECT_NEAR(x, endX, 0.03f) << "frame " << f;
      EXPECT_NEAR(y, endY, 0.03f) << "frame " << f;
      // The guide pointed the way the car went.
      const float ahead = (endX - start.x) * c + (endY - start.y) * s;
      EXPECT_EQ(ahead < 0.0f, reverse);
      return;
    }
    walked += step;
    prev = p;
  }
  FAIL() << "the car drove only " << walked << " m of the guide's " << length << " m";
}

TEST(PathGuideOnLevel1, ArcEndsWhereTheCarArrivesTurningRightForwards) {
  checkGuideEnd(40.0f, false);
}

TEST(PathGuideOnLevel1, ArcEndsWhereTheCarArrivesTurningLeftInReverse) {
  checkGuideEnd(-40.0f, true);
}

}  // namespace

namespace {

TEST(PathGuideWalls, APolylineIsCutAtItsFirstCrossing) {
  const std::vector<std::vector<Vec2>> box = {{{4, -1}, {6, -1}, {6, 1}, {4, 1}}};
  const std::vector<std::vector<Vec2>> two = {box[0], {{2, -1}, {3, -1}, {3, 1}, {2, 1}}};
  const std::vector<std::vector<Vec2>> aside = {{{4, 2}, {6, 2}, {6, 3}, {4, 3}}};
  struct Case {
    const char* what;
    std::vector<std::vector<Vec2>> walls;
    bool cut;
    float endX;
  };
  const Case cases[] = {
      {"a wall ahead", box, true, 4.0f},
      {"the nearer of two walls", two, true, 2.0f},
      {"a wall beside the path", aside, false, 8.0f},
      {"no walls", {}, false, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Vec3> line;
    for (int i = 0; i <= 8; ++i)
      line.push_back({static_cast<float>(i), 0.0f, 0.0f});
    EXPECT_EQ(pathGuideBehaviour::cutAtFirstCrossing(line, c.walls), c.cut);
    EXPECT_NEAR(line.back().x, c.endX, 1e-5f);
    EXPECT_EQ(line.size(), c.cut ? static_cast<std::size_t>(c.endX) + 1 : 9u);
  }
}

// On level_1 with the car put 2.3 m short of the east wall's face, facing it, the guide ends at
// the wall instead of running two car lengths through it.
TEST(PathGuideWalls, TheGuideOnALevelStopsAtTheWall) {
  Engine engine(gameRegistry());
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  runtime.adsDisabled = true;
  installRuntime(engine, runtime);
  ASSERT_TRUE(engine.scenes().loadScene("level_1"));
  engine.runFrame(1.0f / 60.0f);
  GameObject* car = engine.find("car");
  ASSERT_NE(car, nullptr);
  car->transform().setPosition({17.0f, 2.9f, 0.0f});
  car->transform().setRotation(0.0f);
  for (int i = 0; i < 3; ++i)
    engine.runFrame(1.0f / 60.0f);
  const auto* line = engine.find("pathGuide")->getComponent<LineRenderer>();
  ASSERT_GE(line->points.size(), 2u);
  const Vec3 end = line->worldPoints().back();
  EXPECT_NEAR(end.x, 19.3f, 0.05f) << "the wall's face (x 19.55 less half its 0.5 m)";
}

}  // namespace
