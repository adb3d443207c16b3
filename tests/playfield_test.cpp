// Every shipped level rendered offscreen at the window shapes the game supports (16:9, 16:10,
// 4:3, 21:9): no wall, pillar, slot, parked car or the car's start pose lies under an on-screen
// control (wheel, pedals, gear stick, their gauges, the pause button, the timer), in the
// right-handed layout and in the left-handed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/runtime.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

namespace fs = std::filesystem;

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The shipped levels laid out for the fitted camera (they place the "level_camera" prefab); the
// rigid-body car's hand-laid rooms (a fixed camera) are not held to this yet.
std::vector<std::string> shippedLevels() {
  std::vector<std::string> out;
  const std::regex name("level_[0-9]+\\.json");
  for (const auto& entry : fs::directory_iterator(fs::path(PARKING_ASSET_DIR) / "scenes")) {
    if (!std::regex_match(entry.path().filename().string(), name)) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("\"level_camera\"") != std::string::npos)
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

TEST(Playfield, NothingThePlayerMustSeeLiesUnderTheControls) {
  const std::vector<std::string> levels = shippedLevels();
  ASSERT_FALSE(levels.empty());
  const std::vector<std::string> controls = {"/Canvas/controls/steeringWheel",
                                             "/Canvas/controls/throttlePedal",
                                             "/Canvas/controls/brakePedal",
                                             "/Canvas/controls/baseicGearStick",
                                             "/Canvas/controls/throttleIndicator",
                                             "/Canvas/controls/brakeIndicator",
                                             "/Canvas/pauseButton",
                                             "/Canvas/cronoText",
                                             "/Canvas/cronoIndicator"};
  const struct {
    int width, height;
  } sizes[] = {{1280, 720}, {1280, 800}, {1024, 768}, {1680, 720}};
  for (const std::string& level : levels) {
    for (const auto& size : sizes) {
      for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(level + " at " + std::to_string(size.width) + "x" +
                     std::to_string(size.height) + (leftHanded ? ", left-handed" : ""));
        EngineConfig config;
        config.screen = {size.width, size.height, 96.0f};
        Engine engine(gameRegistry(), config);
        RuntimeOptions options;
        options.memoryStore = true;
        options.adsDisabled = true;
        installRuntime(engine, options);
        engine.prefs().setInt("option_left_handed", leftHanded ? 2 : 1);
        ASSERT_TRUE(engine.scenes().loadScene(level));
        std::string error;
        auto view = OffscreenView::create(engine, error);
        ASSERT_TRUE(view) << error;
        engine.runFrame(1.0f / 64.0f);
        if (GameObject* pause = findPath(engine, "/Canvas/pauseButton")) pause->setActive(true);
        engine.runFrame(1.0f / 64.0f);
        const RgbaPicture picture = view->capture();
        EXPECT_EQ(picture.width, size.width);

        std::vector<std::pair<std::string, Box>> zones;
        for (const std::string& path : controls)
          if (GameObject* o = findPath(engine, path); o && o->activeInHierarchy())
            if (auto box = controlBox(engine, path)) zones.emplace_back(path, *box);
        ASSERT_GE(zones.size(), 5u) << "the wheel, pedals, gear stick and pause button at least";

        Camera* camera = Camera::main(engine);
        ASSERT_NE(camera, nullptr);
        std::vector<GameObject*> things;
        for (const auto& [path, o] : everyObject(engine))
          if (o->activeInHierarchy() && (o->compareTag("enemy") || o->compareTag("enemy_car") ||
                                         o->compareTag("Finish") || o->compareTag("Player")))
            things.push_back(o);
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

}  // namespace
