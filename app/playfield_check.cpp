/*
 * Finds the on-screen controls and the level's objects in the scene tree, turns both into screen
 * rectangles and reports where they overlap. Controls are looked up by path and objects by tag,
 * from the same walk over the tree. An object's rectangle comes from projecting its box through
 * the main camera, so the answer holds for the camera's pose at that moment. runPlayfield wraps
 * the scan in an engine of its own, with the layout's size and handedness set before the level
 * loads.
 */
#include "app/playfield_check.hpp"

#include <algorithm>
#include <utility>

#include "app/start_scene.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

// Paths are compared letter for letter with the scene's object names, so an entry must be spelled
// as the scene spells it. One that matches nothing is left out of the zones without an error.
const char* const kControls[] = {"/Canvas/controls/steeringWheel",
                                 "/Canvas/controls/throttlePedal",
                                 "/Canvas/controls/brakePedal",
                                 "/Canvas/controls/baseicGearStick",
                                 "/Canvas/controls/throttleIndicator",
                                 "/Canvas/controls/brakeIndicator",
                                 "/Canvas/pauseButton",
                                 "/Canvas/cronoText",
                                 "/Canvas/cronoIndicator",
                                 "/Canvas/doorButton"};

void collect(GameObject& o, const std::string& parent,
             std::vector<std::pair<std::string, GameObject*>>& out) {
  // Roots come in with an empty parent, so paths begin with a slash: "/Canvas", then
  // "/Canvas/controls". A parent is listed before its children.
  const std::string path = parent + "/" + o.name();
  out.emplace_back(path, &o);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    collect(*o.child(i), path, out);
}

}  // namespace

std::vector<std::pair<std::string, GameObject*>> everyObjectByPath(Engine& engine) {
  std::vector<std::pair<std::string, GameObject*>> out;
  for (GameObject* root : engine.roots())
    collect(*root, "", out);
  return out;
}

// Where siblings share a name, the first in tree order is returned. Each call walks the whole
// tree, so keep the pointer when it is needed repeatedly.
GameObject* objectByPath(Engine& engine, const std::string& path) {
  for (const auto& [p, o] : everyObjectByPath(engine))
    if (p == path) return o;
  return nullptr;
}

std::vector<std::pair<std::string, ScreenBox>> controlZones(Engine& engine) {
  std::vector<std::pair<std::string, ScreenBox>> out;
  for (const char* path : kControls) {
    GameObject* o = objectByPath(engine, path);
    // A control hidden itself or through a parent covers nothing and gives no zone.
    auto* rect = o && o->activeInHierarchy() ? o->getComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    const auto c = rect->screenRect();
    // Opposite corners: the first must be the lower left and the second the upper right, the order
    // overlaps() relies on.
    out.emplace_back(path, ScreenBox{c[0].x, c[0].y, c[2].x, c[2].y});
  }
  return out;
}

ScreenBox screenBoxOf(const Camera& camera, GameObject& o) {
  Vec2 size{1.0f, 1.0f}, offset;
  if (auto* box = o.getComponent<BoxCollider2D>()) {
    size = box->size;
    offset = box->offset;
  }
  // Starts inside out, so the first corner projected replaces all four sides.
  ScreenBox out{1e9f, 1e9f, -1e9f, -1e9f};
  // All four corners are projected because the object or the view may be turned. The result is the
  // upright box round them: a unit square turned 45 degrees measures about 1.41 units each way, so
  // its empty corners count as covered.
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

std::vector<GameObject*> playfieldThings(Engine& engine, bool player) {
  std::vector<GameObject*> out;
  // Inactive objects are left out, so a wall switched off in the scene cannot cause a report.
  for (const auto& [path, o] : everyObjectByPath(engine))
    if (o->activeInHierarchy() && (o->compareTag("enemy") || o->compareTag("enemy_car") ||
                                   o->compareTag("Finish") || (player && o->compareTag("Player"))))
      out.push_back(o);
  return out;
}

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

// Only switches the button on; run a frame afterwards so that it is laid out before its rectangle
// is read.
void showPauseButton(Engine& engine) {
  if (GameObject* pause = objectByPath(engine, "/Canvas/pauseButton")) pause->setActive(true);
}

PlayfieldScan scanPlayfield(Engine& engine) {
  PlayfieldScan scan;
  const auto zones = controlZones(engine);
  scan.controls = zones.size();
  const Camera* camera = Camera::main(engine);
  // Without a main camera nothing can be projected: the result still has the number of controls,
  // with no things checked.
  if (!camera) return scan;
  for (GameObject* o : playfieldThings(engine, true)) {
    ++scan.things;
    const ScreenBox box = screenBoxOf(*camera, *o);
    // One line per pair, so a wall under two controls is reported twice.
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
  // Written before the level loads, so the scene can read the chosen hand as it starts: 2 for
  // left, 1 for right.
  engine.prefs().setInt("option_left_handed", layout.leftHanded ? 2 : 1);
  if (!loadStartScene(engine, scene)) return run;
  run.loaded = true;
  // The first frame lets the loaded scene start up; the second lays out the pause button just
  // shown. Scanning earlier could read a rectangle not yet placed.
  engine.runFrame(1.0f / 64.0f);
  showPauseButton(engine);
  engine.runFrame(1.0f / 64.0f);
  run.scan = scanPlayfield(engine);
  return run;
}
