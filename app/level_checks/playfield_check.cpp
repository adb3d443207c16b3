/*
 * Finds where the on-screen controls or the window's edge cover what the player needs to see.
 * Everything is compared as upright boxes in screen pixels, made from UI rectangles or from
 * colliders seen through the main camera. For a still view, scanPlayfield compares the level's
 * start with the controls. For a view that follows the car, driveSolution plays the solution once
 * and records poses frame by frame, and followedPlayfieldOverlaps puts those poses into a second
 * engine with the wanted layout and compares again at each of them. The two must use the same
 * window size, as the recorded camera belongs to it.
 */
#include "app/level_checks/playfield_check.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "app/cli/start_scene.hpp"
#include "app/scripts/input_script.hpp"
#include "app/scripts/script_player.hpp"
#include "game/camera/smooth_camera_2d.hpp"
#include "game/controls/key_controls.hpp"
#include "game/flow/game_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/util/random.hpp"

namespace {

// The rigid-body car's levels name their wheel "steerwheel".
const char* const kControls[] = {"/Canvas/controls/steeringWheel",
                                 "/Canvas/controls/steerwheel",
                                 "/Canvas/controls/throttlePedal",
                                 "/Canvas/controls/brakePedal",
                                 "/Canvas/controls/baseicGearStick",
                                 "/Canvas/controls/throttleIndicator",
                                 "/Canvas/controls/brakeIndicator",
                                 "/Canvas/pauseButton",
                                 "/Canvas/cronoText",
                                 "/Canvas/cronoIndicator",
                                 "/Canvas/doorButton"};

// Every object under `o`, `o` first, depth first.
void collect(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (GameObject* child : o.children())
    collect(*child, out);
}

Pose poseOf(GameObject& o) {
  return {o.transform().position(), o.transform().rotation()};
}

}  // namespace

// Works on a copy of the options, so the two settings forced here don't reach the caller's. The
// asset folders in `config` are overwritten from `runtime`.
std::unique_ptr<Engine> checkEngine(const RuntimeOptions& runtime, EngineConfig config) {
  config.userAssetDirs = runtime.assetDirs;
  auto engine = std::make_unique<Engine>(gameRegistry(), config);
  RuntimeOptions options = runtime;
  options.memoryStore = true;
  options.adsDisabled = true;
  installRuntime(*engine, options);
  return engine;
}

namespace {

// A fresh engine on the level at the layout, as the window would show it.
std::unique_ptr<Engine> levelAt(const std::string& scene, const PlayfieldLayout& layout,
                                const RuntimeOptions& runtime) {
  EngineConfig config;
  config.screen = {layout.width, layout.height, 96.0f};
  auto engine = checkEngine(runtime, config);
  // Set before the scene loads, so that whatever reads the option during loading finds the hand of
  // this layout: 2 for left, 1 for right.
  engine->prefs().setInt("option_left_handed", layout.leftHanded ? 2 : 1);
  if (!loadStartScene(*engine, scene)) return nullptr;
  return engine;
}

}  // namespace

// Plays the script and records where things stood after each frame. A script with errors, a level
// that doesn't load or a missing car or camera returns a drive with `won` still false, which is
// what users of the drive must test.
SolutionDrive driveSolution(const std::string& scene, const std::string& label,
                            const std::string& text, int width, int height,
                            const RuntimeOptions& runtime) {
  SolutionDrive d;
  d.width = width;
  d.height = height;
  ParsedScript script = parseInputScript(label, text);
  if (!script.errors.empty()) return d;
  // Seeded before the engine exists, so random draws made while the level loads repeat from run to
  // run as well as those made in play.
  Random::seed(kSolutionSeed);
  // Driven with the right-handed layout whichever hand is checked, which is why one drive can
  // serve both.
  auto engine = levelAt(scene, {width, height, false}, runtime);
  if (!engine) return d;
  // `keysOnly` stays false, so the script's axis lines work the on-screen controls too, as they
  // would in a window.
  installKeyControls(*engine);
  ScriptPlayer player(*engine, std::move(script), label);
  GameObject* car = objectAtPath(*engine, "/car");
  GameObject* trailer = objectAtPath(*engine, "/car/trailer");
  const Camera* camera = Camera::main(*engine);
  if (!car || !camera) return d;
  GameObject* arrow = objectAtPath(*engine, "/Canvas/slotArrow");
  const Image* arrowImage = arrow ? arrow->getComponent<Image>() : nullptr;
  const RectTransform* arrowRect = arrow ? arrow->getComponent<RectTransform>() : nullptr;
  // Poses are taken after the frame has run, so entry 0 belongs to frame 1. The win is read last,
  // which puts the winning frame into the record before the loop ends.
  for (long frame = 1; frame <= kSolutionFrames && !d.won; ++frame) {
    if (!player.prepareFrame()) break;
    engine->runFrame(kSolutionDelta);
    d.camera.push_back(poseOf(camera->gameObject()));
    // An entry is added even when the arrow is hidden, so that the same index means the same frame
    // here as in `camera` and `car`.
    d.slotArrow.emplace_back();
    if (arrowImage && arrowRect && arrow->activeInHierarchy() && arrowImage->enabled())
      d.slotArrow.back() = screenBoxOf(*arrowRect);
    d.car.push_back(poseOf(*car));
    if (trailer) d.trailer.push_back(poseOf(*trailer));
    const auto games = engine->findAll<gameBehaviour>();
    d.won = !games.empty() && games.front()->currentStateID() == GameStates::win;
  }
  return d;
}

namespace {

std::optional<ScreenBox> meet(const ScreenBox& a, const ScreenBox& b) {
  const ScreenBox m{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                    std::min(a.y1, b.y1)};
  if (m.x0 < m.x1 && m.y0 < m.y1) return m;
  return std::nullopt;
}

ScreenBox around(const ScreenBox& a, const ScreenBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

// Paths that a level lacks, and controls that are inactive, are skipped, so the size of the result
// tells how many controls are on the screen.
std::vector<std::pair<std::string, ScreenBox>> controlZones(Engine& engine) {
  std::vector<std::pair<std::string, ScreenBox>> out;
  for (const char* path : kControls) {
    GameObject* o = objectAtPath(engine, path);
    auto* rect = o && o->activeInHierarchy() ? o->getComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    // Corners 0 and 2 are taken as the low and the high one, which fits an upright rectangle.
    // screenBoxOf goes through the corners one by one and also suits a turned one.
    const auto c = rect->screenRect();
    out.emplace_back(path, ScreenBox{c[0].x, c[0].y, c[2].x, c[2].y});
  }
  return out;
}

ScreenBox screenBoxOf(const RectTransform& rect) {
  const auto c = rect.screenRect();
  ScreenBox out{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2 p : c)
    out = {std::min(out.x0, p.x), std::min(out.y0, p.y), std::max(out.x1, p.x),
           std::max(out.y1, p.y)};
  return out;
}

// The corners go through the object's transform before the camera, so turning widens the box: a 2
// by 1 collider at 45 degrees covers about 2.12 units each way. An object without a box collider
// counts as a 1 by 1 square around its origin.
ScreenBox screenBoxOf(const Camera& camera, GameObject& o) {
  Vec2 size{1.0f, 1.0f}, offset;
  if (auto* box = o.getComponent<BoxCollider2D>()) {
    size = box->size;
    offset = box->offset;
  }
  // Starts inside out, so the first corner sets all four sides.
  ScreenBox out{1e9f, 1e9f, -1e9f, -1e9f};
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

// `player` is true for the scan of the start, where the car is one more thing to keep clear. The
// followed check passes false because it handles the car and trailer as bodies of their own.
std::vector<GameObject*> playfieldThings(Engine& engine, bool player) {
  std::vector<GameObject*> every, out;
  for (GameObject* root : engine.roots())
    collect(*root, every);
  for (GameObject* o : every)
    if (o->activeInHierarchy() && (o->compareTag("enemy") || o->compareTag("enemy_car") ||
                                   o->compareTag("Finish") || (player && o->compareTag("Player"))))
      out.push_back(o);
  return out;
}

std::string PlayfieldLayout::describe() const {
  return std::to_string(width) + "x" + std::to_string(height) + (leftHanded ? ", left-handed" : "");
}

// Right-handed, then left-handed, size by size. checkPlayfield keeps just the last drive and
// counts on this order to use it twice.
std::vector<PlayfieldLayout> playfieldLayouts() {
  std::vector<PlayfieldLayout> out;
  const std::pair<int, int> sizes[] = {{1280, 720}, {1280, 800}, {1024, 768}, {1680, 720}};
  for (const auto& [w, h] : sizes)
    for (const bool leftHanded : {false, true})
      out.push_back({w, h, leftHanded});
  return out;
}

void showPauseButton(Engine& engine) {
  if (GameObject* pause = objectAtPath(engine, "/Canvas/pauseButton")) pause->setActive(true);
}

void placeAt(GameObject& o, const Pose& pose) {
  o.transform().setPosition(pose.position);
  o.transform().setRotation(pose.rotation);
}

// One frame in, the pause button shown, and one more frame so that the layout has placed it.
std::unique_ptr<Engine> settledLevelAt(const std::string& scene, const PlayfieldLayout& layout,
                                       const RuntimeOptions& runtime) {
  auto engine = levelAt(scene, layout, runtime);
  // The null of a level that didn't load is passed on, and callers test for it.
  if (!engine) return engine;
  engine->runFrame(1.0f / 64.0f);
  showPauseButton(*engine);
  engine->runFrame(1.0f / 64.0f);
  return engine;
}

// Gives one line for each pair of a thing and a control that overlap, so a thing under two
// controls appears twice. Without a main camera the controls are counted but nothing is compared.
PlayfieldScan scanPlayfield(Engine& engine) {
  PlayfieldScan scan;
  const auto zones = controlZones(engine);
  scan.controls = zones.size();
  const Camera* camera = Camera::main(engine);
  if (!camera) return scan;
  for (GameObject* o : playfieldThings(engine, true)) {
    ++scan.things;
    const ScreenBox box = screenBoxOf(*camera, *o);
    for (const auto& [name, zone] : zones)
      if (box.overlaps(zone))
        scan.overlaps.push_back(o->name() + " (" + o->tag() + ") under " + name);
  }
  return scan;
}

// `loaded` is set once the engine exists; when it stays false the other fields hold no findings.
PlayfieldRun runPlayfield(const std::string& scene, const PlayfieldLayout& layout,
                          const RuntimeOptions& runtime) {
  PlayfieldRun run;
  auto engine = settledLevelAt(scene, layout, runtime);
  if (!engine) return run;
  run.loaded = true;
  run.followed = followsTheCar(*engine);
  run.scan = scanPlayfield(*engine);
  return run;
}

// The test is the follow component on the main camera, not whether the view has moved.
bool followsTheCar(Engine& engine) {
  const Camera* camera = Camera::main(engine);
  return camera && camera->gameObject().getComponent<SmoothCamera2D>();
}

// Plays the solution for this one layout. A caller with several layouts of one size saves runs by
// keeping the drive and calling the overload below.
std::vector<std::string> followedPlayfieldOverlaps(const std::string& scene,
                                                   const std::string& solutionLabel,
                                                   const std::string& solutionText,
                                                   const PlayfieldLayout& layout,
                                                   const RuntimeOptions& runtime) {
  return followedPlayfieldOverlaps(
      scene,
      driveSolution(scene, solutionLabel, solutionText, layout.width, layout.height, runtime),
      layout, runtime);
}

// Sets recorded poses on a level that stands still: no frame runs inside the loop, so the other
// things keep the places they had when the level settled. Failures come back as lines in the same
// list, so callers report them like overlaps.
std::vector<std::string> followedPlayfieldOverlaps(const std::string& scene, const SolutionDrive& d,
                                                   const PlayfieldLayout& layout,
                                                   const RuntimeOptions& runtime) {
  std::vector<std::string> out;
  if (!d.won) return {"the solution does not win, so its drive is not checked"};
  auto engine = settledLevelAt(scene, layout, runtime);
  if (!engine) return {"the level does not load"};
  const auto zones = controlZones(*engine);
  Camera* camera = Camera::main(*engine);
  GameObject* car = objectAtPath(*engine, "/car");
  GameObject* trailer = objectAtPath(*engine, "/car/trailer");
  if (!camera || !car) return {"no main camera or no \"car\" to follow"};
  const std::vector<GameObject*> things = playfieldThings(*engine, false);
  // Turns metres into pixels. The view is twice orthographicSize high, so a size of 5 in a 720
  // pixel window gives 72 pixels a metre.
  const float near =
      kNearMetres * static_cast<float>(layout.height) / (2.0f * camera->orthographicSize);
  const ScreenBox window{0.0f, 0.0f, static_cast<float>(layout.width),
                         static_cast<float>(layout.height)};
  // Keyed by what and where, so a lasting overlap is reported once, at its first frame. Two things
  // with the same name and tag share one line per place.
  std::set<std::string> reported;
  auto report = [&](const std::string& what, const std::string& where, std::size_t f) {
    if (reported.insert(what + where).second)
      out.push_back(what + " under " + where + " at frame " + std::to_string(f + 1));
  };
  for (std::size_t f = 0; f < d.car.size(); ++f) {
    // The camera goes first because the boxes below are seen through it. The trailer is a child of
    // the car and moves along when the car is placed, so its own pose must be set after the car's.
    placeAt(camera->gameObject(), d.camera[f]);
    placeAt(*car, d.car[f]);
    if (trailer && f < d.trailer.size()) placeAt(*trailer, d.trailer[f]);
    std::vector<std::pair<std::string, ScreenBox>> bodies = {
        {"the car", screenBoxOf(*camera, *car)}};
    if (trailer) bodies.emplace_back("the trailer", screenBoxOf(*camera, *trailer));
    // Around the car and trailer together, then widened by `near` on each side. Things are judged
    // by what lies inside this box.
    ScreenBox reach = bodies.front().second;
    for (const auto& [name, box] : bodies)
      reach = around(reach, box);
    reach = {reach.x0 - near, reach.y0 - near, reach.x1 + near, reach.y1 + near};
    for (const auto& [name, box] : bodies)
      if (!box.within(window)) report(name, "the window's edge", f);
    // The part of each thing near the car, taken once a frame for the edge and every control.
    std::vector<std::optional<ScreenBox>> parts;
    // `parts` has one entry per thing in the same order, empty for a thing out of reach, so that
    // one index serves both lists.
    parts.reserve(things.size());
    for (GameObject* o : things)
      parts.push_back(meet(screenBoxOf(*camera, *o), reach));
    const auto nearTheCar = [&](std::size_t i) {
      return things[i]->name() + " (" + things[i]->tag() + ") near the car";
    };
    // Tests the clipped part, not the whole thing: a long wall may run out of the window far from
    // the car, and is reported only if the piece near the car does.
    for (std::size_t i = 0; i < things.size(); ++i)
      if (parts[i] && !parts[i]->within(window)) report(nearTheCar(i), "the window's edge", f);
    // The zones were read once, before the loop, since the controls stay put on the screen while
    // the camera moves over the level.
    for (const auto& [control, zone] : zones) {
      for (const auto& [name, box] : bodies)
        if (box.overlaps(zone)) report(name, control, f);
      for (std::size_t i = 0; i < things.size(); ++i)
        if (parts[i] && parts[i]->overlaps(zone)) report(nearTheCar(i), control, f);
    }
  }
  return out;
}
