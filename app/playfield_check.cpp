#include "app/playfield_check.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/start_scene.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

const char* const kControls[] = {"/Canvas/controls/steeringWheel",
                                 "/Canvas/controls/throttlePedal",
                                 "/Canvas/controls/brakePedal",
                                 "/Canvas/controls/baseicGearStick",
                                 "/Canvas/controls/throttleIndicator",
                                 "/Canvas/controls/brakeIndicator",
                                 "/Canvas/pauseButton",
                                 "/Canvas/cronoText",
                                 "/Canvas/cronoIndicator"};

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

std::optional<Box> controlBox(GameObject& o) {
  auto* rect = o.getComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const auto c = rect->screenRect();
  return Box{c[0].x, c[0].y, c[2].x, c[2].y};
}

// The screen bounds of a collider's box, or of a unit square when it has none.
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

}  // namespace

std::string PlayfieldLayout::describe() const {
  return std::to_string(width) + "x" + std::to_string(height) + (leftHanded ? ", left-handed" : "");
}

std::vector<PlayfieldLayout> playfieldLayouts() {
  std::vector<PlayfieldLayout> out;
  const std::pair<int, int> sizes[] = {{1280, 720}, {1280, 800}, {1024, 768}, {1680, 720}};
  for (const auto& [w, h] : sizes)
    for (const bool leftHanded : {false, true})
      out.push_back({w, h, leftHanded});
  return out;
}

void showPauseButton(Engine& engine) {
  if (GameObject* pause = findPath(engine, "/Canvas/pauseButton")) pause->setActive(true);
}

PlayfieldScan scanPlayfield(Engine& engine) {
  PlayfieldScan scan;
  std::vector<std::pair<std::string, Box>> zones;
  for (const char* path : kControls)
    if (GameObject* o = findPath(engine, path); o && o->activeInHierarchy())
      if (auto box = controlBox(*o)) zones.emplace_back(path, *box);
  scan.controls = zones.size();
  const Camera* camera = Camera::main(engine);
  if (!camera) return scan;
  for (const auto& [path, o] : everyObject(engine)) {
    if (!o->activeInHierarchy() || !(o->compareTag("enemy") || o->compareTag("enemy_car") ||
                                     o->compareTag("Finish") || o->compareTag("Player")))
      continue;
    ++scan.things;
    const Box box = screenBoxOf(*camera, *o);
    for (const auto& [name, zone] : zones)
      if (box.overlaps(zone))
        scan.overlaps.push_back(o->name() + " (" + o->tag() + ") under " + name);
  }
  return scan;
}

PlayfieldRun runPlayfield(const std::string& scene, const PlayfieldLayout& layout,
                          const RuntimeOptions& runtime) {
  PlayfieldRun run;
  EngineConfig config;
  config.screen = {layout.width, layout.height, 96.0f};
  config.userAssetDirs = runtime.assetDirs;
  Engine engine(gameRegistry(), config);
  RuntimeOptions options = runtime;
  options.memoryStore = true;
  options.adsDisabled = true;
  installRuntime(engine, options);
  engine.prefs().setInt("option_left_handed", layout.leftHanded ? 2 : 1);
  if (!loadStartScene(engine, scene)) return run;
  run.loaded = true;
  engine.runFrame(1.0f / 64.0f);
  showPauseButton(engine);
  engine.runFrame(1.0f / 64.0f);
  run.scan = scanPlayfield(engine);
  return run;
}
