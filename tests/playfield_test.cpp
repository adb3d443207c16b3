// Every shipped level rendered offscreen at the window shapes the game supports (16:9, 16:10,
// 4:3, 21:9): no wall, pillar, slot, parked car or the car's start pose lies under an on-screen
// control (wheel, pedals, gear stick, their gauges, the pause button, the timer, a garage door's
// button), in the right-handed layout and in the left-handed one.
//
// A level larger than the screen has a view that moves with the car, so it is checked along its
// solution, frame by frame, at every shape and in both layouts: the car (and what it tows) stays
// clear of the controls, and so does every part of a wall, pillar, slot or parked car within
// kNearMetres of the car, which is what the car could reach before it stops from top speed.
// Farther things may slide under a control as the view moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runtime.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "store_scene.hpp"
#include "tests/headless_run.hpp"

namespace {

namespace fs = std::filesystem;

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool within(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

constexpr float kNearMetres = 3.0f;

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped levels that place the "level_camera" prefab: with a fitted view, or (`followed`)
// with the follow camera. The rigid-body car's hand-laid rooms (a fixed camera) are not held to
// this yet.
std::vector<std::string> shippedLevels(bool followed) {
  std::vector<std::string> out;
  const std::regex name("level_[0-9]+\\.json");
  for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "scenes")) {
    if (!std::regex_match(entry.path().filename().string(), name)) continue;
    const std::string text = readText(entry.path());
    if (text.find("\"level_camera\"") != std::string::npos &&
        (text.find("\"SmoothCamera2D\"") != std::string::npos) == followed)
      out.push_back(entry.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

void collect(GameObject& o, const std::string& parent,
             std::vector<std::pair<std::string, GameObject*>>& out) {
  const std::string path = parent + "/" + o.name();
  out.emplace_back(path, &o);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    collect(*o.child(i), path, out);
}

// Every object of the scene, active or not, by its path.
std::vector<std::pair<std::string, GameObject*>> everyObject(Engine& engine) {
  std::vector<std::pair<std::string, GameObject*>> out;
  for (GameObject* root : engine.roots())
    collect(*root, "", out);
  return out;
}

GameObject* findPath(Engine& engine, const std::string& path) {
  for (const auto& [p, o] : everyObject(engine))
    if (p == path) return o;
  return nullptr;
}

// The screen rectangle of a UI object, shown for the check when the level starts it hidden
// (the pause button appears with play).
std::optional<Box> controlBox(Engine& engine, const std::string& path) {
  GameObject* o = findPath(engine, path);
  if (!o) return std::nullopt;
  auto* rect = o->getComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const auto c = rect->screenRect();
  return Box{c[0].x, c[0].y, c[2].x, c[2].y};
}

// The screen bounds of a collider's box, or of the object's sprite size when it has none.
Box screenBoxOf(const Camera& camera, GameObject& o) {
  Vec2 size{1.0f, 1.0f}, offset;
  if (auto* box = o.getComponent<BoxCollider2D>()) {
    size = box->size;
    offset = box->offset;
  }
  Box out{1e9f, 1e9f, -1e9f, -1e9f};
  for (float sx : {-0.5f, 0.5f}) {
    for (float sy : {-0.5f, 0.5f}) {
      const Vec3 local{offset.x + sx * size.x, offset.y + sy * size.y, 0.0f};
      const Vec3 p = camera.worldToScreenPoint(o.transform().transformPoint(local));
      out = {std::min(out.x0, p.x), std::min(out.y0, p.y), std::max(out.x1, p.x),
             std::max(out.y1, p.y)};
    }
  }
  return out;
}

const std::vector<std::string> kControls = {"/Canvas/controls/steeringWheel",
                                            "/Canvas/controls/throttlePedal",
                                            "/Canvas/controls/brakePedal",
                                            "/Canvas/controls/baseicGearStick",
                                            "/Canvas/controls/throttleIndicator",
                                            "/Canvas/controls/brakeIndicator",
                                            "/Canvas/pauseButton",
                                            "/Canvas/cronoText",
                                            "/Canvas/cronoIndicator",
                                            "/Canvas/doorButton"};

struct WindowShape {
  int width, height;
};
const WindowShape kShapes[] = {{1280, 720}, {1280, 800}, {1024, 768}, {1680, 720}};

std::string describe(const std::string& level, WindowShape shape, bool leftHanded) {
  return level + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
         (leftHanded ? ", left-handed" : "");
}

// A level loaded as the window shows it at one shape and hand, drawn offscreen once.
struct LevelOnScreen {
  LevelOnScreen(const std::string& level, WindowShape shape, bool leftHanded) {
    EngineConfig config;
    config.screen = {shape.width, shape.height, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
    RuntimeOptions options;
    options.memoryStore = true;
    options.adsDisabled = true;
    installRuntime(*engine, options);
    engine->prefs().setInt("option_left_handed", leftHanded ? 2 : 1);
    if (!engine->scenes().loadScene(level)) {
      error = "the level does not load";
      return;
    }
    view = OffscreenView::create(*engine, error);
    if (!view) return;
    engine->runFrame(1.0f / 64.0f);
    if (GameObject* pause = findPath(*engine, "/Canvas/pauseButton")) pause->setActive(true);
    engine->runFrame(1.0f / 64.0f);
    const RgbaPicture picture = view->capture();
    if (picture.width != shape.width) error = "the picture is not as wide as the window";
  }

  // The rectangles of the controls that show, the pause button included.
  std::vector<std::pair<std::string, Box>> zones() const {
    std::vector<std::pair<std::string, Box>> out;
    for (const std::string& path : kControls)
      if (GameObject* o = findPath(*engine, path); o && o->activeInHierarchy())
        if (auto box = controlBox(*engine, path)) out.emplace_back(path, *box);
    return out;
  }

  // Walls, pillars, parked cars, slots and (with `player`) the car and what it tows.
  std::vector<GameObject*> things(bool player) const {
    std::vector<GameObject*> out;
    for (const auto& [path, o] : everyObject(*engine))
      if (o->activeInHierarchy() &&
          (o->compareTag("enemy") || o->compareTag("enemy_car") || o->compareTag("Finish") ||
           (player && o->compareTag("Player"))))
        out.push_back(o);
    return out;
  }

  std::unique_ptr<Engine> engine;
  decltype(OffscreenView::create(std::declval<Engine&>(), std::declval<std::string&>())) view;
  std::string error;
};

TEST(Playfield, NothingThePlayerMustSeeLiesUnderTheControls) {
  const std::vector<std::string> levels = shippedLevels(false);
  ASSERT_FALSE(levels.empty());
  for (const std::string& level : levels) {
    for (const WindowShape& size : kShapes) {
      for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(describe(level, size, leftHanded));
        const LevelOnScreen screen(level, size, leftHanded);
        ASSERT_TRUE(screen.error.empty()) << screen.error;
        const auto zones = screen.zones();
        ASSERT_GE(zones.size(), 5u) << "the wheel, pedals, gear stick and pause button at least";

        Camera* camera = Camera::main(*screen.engine);
        ASSERT_NE(camera, nullptr);
        const std::vector<GameObject*> things = screen.things(true);
        EXPECT_GT(things.size(), 4u);
        for (GameObject* o : things) {
          const Box box = screenBoxOf(*camera, *o);
          for (const auto& [name, zone] : zones)
            EXPECT_FALSE(box.overlaps(zone)) << o->name() << " (" << o->tag() << ") under " << name;
        }
      }
    }
  }
}

std::optional<Box> meet(const Box& a, const Box& b) {
  const Box m{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
              std::min(a.y1, b.y1)};
  if (m.x0 < m.x1 && m.y0 < m.y1) return m;
  return std::nullopt;
}

void place(GameObject& o, const nlohmann::json& pose) {
  o.transform().setPosition(
      {pose[0].get<float>(), pose[1].get<float>(), o.transform().position().z});
  o.transform().setRotation(pose[2].get<float>());
}

TEST(Playfield, AFollowedCarComesNearNothingHiddenUnderTheControls) {
  const std::vector<std::string> levels = shippedLevels(true);
  if (levels.empty()) GTEST_SKIP() << "no level has the follow camera";
  TempFolder folder;
  const std::string state = "/game:gameBehaviour.currentStateID";
  for (const std::string& level : levels) {
    const fs::path assets = PARKING_ASSET_DIR;
    const std::string solution = readText(assets / "solutions" / (level + ".txt"));
    const bool towing =
        readText(assets / "scenes" / (level + ".json")).find("\"trailer\"") != std::string::npos;
    for (const WindowShape& size : kShapes) {
      // The solution drives on the keys, so it plays the same at every window shape; the view
      // is where the follow camera took it in that run.
      const std::string shape = std::to_string(size.width) + "x" + std::to_string(size.height);
      fs::remove(folder.path() / "store.sqlite");
      const HeadlessTrace run = runHeadlessBinary(
          folder.path(),
          "--no-ads --scene " + level + " --dt 0.015625 --seed 7 --frames 20000 --size " + shape +
              " --store " + (folder.path() / "store.sqlite").string() +
              " --trace '/car,/Main Camera," + state + (towing ? ",/car/trailer'" : "'"),
          solution);
      ASSERT_TRUE(run.exitedCleanly) << level << " at " << shape << ": " << run.stderrText;
      std::size_t win = 1;
      while (win + 1 < run.frames.size() && run.frames[win].value(state, "") != "win")
        ++win;
      ASSERT_EQ(run.frames[win].value(state, ""), "win") << level << " at " << shape;

      for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(describe(level, size, leftHanded));
        const LevelOnScreen screen(level, size, leftHanded);
        ASSERT_TRUE(screen.error.empty()) << screen.error;
        const auto zones = screen.zones();
        ASSERT_GE(zones.size(), 5u);
        Camera* camera = Camera::main(*screen.engine);
        ASSERT_NE(camera, nullptr);
        GameObject* car = findPath(*screen.engine, "/car");
        GameObject* trailer = towing ? findPath(*screen.engine, "/car/trailer") : nullptr;
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(trailer != nullptr, towing);
        const std::vector<GameObject*> things = screen.things(false);
        EXPECT_GT(things.size(), 4u);
        const float pixelsPerMetre =
            static_cast<float>(size.height) / (2.0f * camera->orthographicSize);
        const float near = kNearMetres * pixelsPerMetre;

        std::set<std::string> reported;  // each thing and control once, at its first frame
        auto report = [&](const std::string& what, const std::string& control, std::size_t f) {
          if (reported.insert(what + control).second)
            ADD_FAILURE() << what << " under " << control << " at frame " << f;
        };
        for (std::size_t f = 1; f <= win; ++f) {
          place(camera->gameObject(), run.frames[f]["/Main Camera"]);
          place(*car, run.frames[f]["/car"]);
          if (trailer) place(*trailer, run.frames[f]["/car/trailer"]);
          Box reach = screenBoxOf(*camera, *car);
          std::vector<std::pair<std::string, Box>> bodies = {{"the car", reach}};
          if (trailer) {
            const Box t = screenBoxOf(*camera, *trailer);
            bodies.emplace_back("the trailer", t);
            reach = {std::min(reach.x0, t.x0), std::min(reach.y0, t.y0), std::max(reach.x1, t.x1),
                     std::max(reach.y1, t.y1)};
          }
          reach = {reach.x0 - near, reach.y0 - near, reach.x1 + near, reach.y1 + near};
          const Box window{0.0f, 0.0f, static_cast<float>(size.width),
                           static_cast<float>(size.height)};
          for (const auto& [name, box] : bodies)
            if (!box.within(window)) report(name, "the window's edge", f);
          for (GameObject* o : things)
            if (auto part = meet(screenBoxOf(*camera, *o), reach); part && !part->within(window))
              report(o->name() + " (" + o->tag() + ") near the car", "the window's edge", f);
          for (const auto& [control, zone] : zones) {
            for (const auto& [name, box] : bodies)
              if (box.overlaps(zone)) report(name, control, f);
            for (GameObject* o : things)
              if (auto part = meet(screenBoxOf(*camera, *o), reach); part && part->overlaps(zone))
                report(o->name() + " (" + o->tag() + ") near the car", control, f);
          }
        }
      }
    }
  }
}

}  // namespace
