/*
 * Plays a level's solution script on a headless engine and records how it ends, with the geometry
 * to measure how near the car came to the obstacles. After loading, the level's facts are read
 * once; then a loop lets the script prepare a frame, runs it and looks at the game state, until a
 * win, a loss, the script's end or the frame cap. When approaches are asked for, collider outlines
 * are compared after each frame from the start of play, and the smallest distances are kept and
 * sorted at the end.
 */
#include "app/level_checks/solution_run.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/cli/start_scene.hpp"
#include "app/level_checks/playfield_check.hpp"
#include "app/scripts/script_player.hpp"
#include "game/controls/key_controls.hpp"
#include "game/flow/game_behaviour.hpp"
#include "game/parking/level_idea_behaviour.hpp"
#include "game/parking/parking_detector_behaviour.hpp"
#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/util/random.hpp"

namespace {

// A collider's outline in world points; circles as eight points round them.
std::vector<Vec2> worldOutline(const Collider2D& c) {
  // The shape is in the object's own space, so its points go through the transform and the outline
  // follows the object's position, turn and scale.
  const ColliderShape2D shape = c.shape();
  const Transform& t = c.gameObject().transform();
  std::vector<Vec2> out;
  auto add = [&](Vec2 p) {
    const Vec3 w = t.transformPoint({p.x, p.y, 0.0f});
    out.push_back({w.x, w.y});
  };
  if (shape.type == ColliderShape2D::Type::Circle) {
    for (int i = 0; i < 8; ++i) {
      // Steps of 45 degrees. The eight points lie on the circle and the edges between them cut
      // slightly inside it, by up to about 8% of the radius.
      const float a = static_cast<float>(i) * 0.7853982f;
      add(shape.center + Vec2{std::cos(a), std::sin(a)} * shape.radius);
    }
  } else {
    for (Vec2 p : shape.points)
      add(p);
  }
  return out;
}

// Triggers and disabled colliders do not block the car, so they are passed over; null when nothing
// solid is left.
const Collider2D* solidCollider(const GameObject& o) {
  for (const Collider2D* c : o.getComponents<Collider2D>())
    if (c->enabled() && !c->isTrigger) return c;
  return nullptr;
}

// Separating axis test, valid for convex outlines only: they are apart exactly when their
// projections on some edge's normal do not overlap. Spans 0 to 2 and 3 to 5 are apart; 0 to 2 and
// 2 to 5 only touch and count as apart too, after which the edge distances give 0. Neighbouring
// points must differ, as an edge of no length projects everything to 0 and reads as apart.
bool separated(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  for (const auto* poly : {&a, &b}) {
    for (std::size_t i = 0; i < poly->size(); ++i) {
      const Vec2 p = (*poly)[i], q = (*poly)[(i + 1) % poly->size()];
      const Vec2 n{q.y - p.y, p.x - q.x};
      float amin = std::numeric_limits<float>::max(), amax = -amin;
      float bmin = amin, bmax = amax;
      for (Vec2 v : a) {
        const float d = n.x * v.x + n.y * v.y;
        amin = std::min(amin, d);
        amax = std::max(amax, d);
      }
      for (Vec2 v : b) {
        const float d = n.x * v.x + n.y * v.y;
        bmin = std::min(bmin, d);
        bmax = std::max(bmax, d);
      }
      if (amax <= bmin || bmax <= amin) return true;
    }
  }
  return false;
}

float pointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float len = ab.x * ab.x + ab.y * ab.y;
  // The clamp keeps the nearest point on the segment. For p (5,4) and a segment from (0,0) to
  // (2,0), t is 10/4, clamped to 1, and the distance from (2,0) is 5. A segment of no length is
  // treated as the point a.
  const float t = len > 0.0f ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len, 0.0f, 1.0f) : 0.0f;
  const Vec2 d = ap - ab * t;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

float polygonDistance(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  // An empty outline is infinitely far, so it never lowers a minimum.
  if (a.empty() || b.empty()) return std::numeric_limits<float>::max();
  if (!separated(a, b)) return 0.0f;
  float best = std::numeric_limits<float>::max();
  // Between separate convex polygons the shortest gap has a corner of one at an end, so corners
  // against edges must be tried both ways round.
  for (const auto& [points, edges] : {std::pair{&a, &b}, std::pair{&b, &a}})
    for (Vec2 p : *points)
      for (std::size_t i = 0; i < edges->size(); ++i)
        best = std::min(best, pointSegment(p, (*edges)[i], (*edges)[(i + 1) % edges->size()]));
  return best;
}

double SolutionOutcome::playSeconds() const {
  if (end != End::win || playFrame == 0) return 0.0;
  // Both end frames count: play from frame 200 to a win at 839 is 640 frames, 10 seconds.
  return static_cast<double>(frame - playFrame + 1) * kSolutionDelta;
}

SolutionOutcome playSolution(const std::string& level, ParsedScript script,
                             const std::string& label, const RuntimeOptions& runtime,
                             bool measureApproaches) {
  SolutionOutcome out;
  // Seeded before the engine and level are made, so random draws during loading repeat from run to
  // run as well.
  Random::seed(kSolutionSeed);
  EngineConfig config;
  config.headless = true;
  const std::unique_ptr<Engine> owned = checkEngine(runtime, config);
  Engine& engine = *owned;
  installKeyControls(engine);
  if (!loadStartScene(engine, level)) return out;
  out.loaded = true;
  for (const auto* slot : engine.findAll<parkingSlotBehaviour>(true))
    out.bestStars = std::max(out.bestStars, static_cast<int>(slot->stars));
  if (const auto ideas = engine.findAll<levelIdeaBehaviour>(); !ideas.empty()) {
    out.idea = ideas.front()->idea;
    for (const auto& o : ideas.front()->challenge)
      if (const GameObject* g = o.get()) out.challenge.push_back(g->name());
  }

  // The obstacles and the car's bodies, for the approaches.
  std::vector<GameObject*> obstacles, bodies;
  std::vector<float> closest;
  if (measureApproaches) {
    for (GameObject* o : playfieldThings(engine, true)) {
      if (!solidCollider(*o)) continue;
      // The slots are left out because the car is meant to drive onto them.
      if (o->compareTag("Player"))
        bodies.push_back(o);
      else if (!o->compareTag("Finish"))
        obstacles.push_back(o);
    }
    closest.assign(obstacles.size(), std::numeric_limits<float>::max());
  }

  ScriptPlayer player(engine, std::move(script), label);
  for (long frame = 1; frame <= kSolutionFrames; ++frame) {
    // When the script has no more frames to give, the end stays `ended` and `frame` is the last
    // one run.
    if (!player.prepareFrame()) break;
    engine.runFrame(kSolutionDelta);
    out.frame = frame;
    const auto games = engine.findAll<gameBehaviour>();
    if (games.empty()) continue;
    const gameBehaviour& game = *games.front();
    const GameStates state = game.currentStateID();
    // The first idle state marks the start of play; the count-down before it counts neither for
    // time nor for approaches.
    if (out.playFrame == 0 && state == GameStates::idle) {
      out.playFrame = frame;
      if (game.timeOutMission) out.timeLimit = game.timeOutMissionDuration;
    }
    // Stands before the win and loss checks, so the last frame, such as the one with the crash, is
    // measured too.
    if (measureApproaches && out.playFrame != 0) {
      std::vector<std::vector<Vec2>> outlines;
      for (GameObject* b : bodies)
        if (const Collider2D* c = solidCollider(*b)) outlines.push_back(worldOutline(*c));
      for (std::size_t i = 0; i < obstacles.size(); ++i)
        if (const Collider2D* c = solidCollider(*obstacles[i])) {
          const std::vector<Vec2> shape = worldOutline(*c);
          for (const auto& body : outlines)
            closest[i] = std::min(closest[i], polygonDistance(body, shape));
        }
    }
    if (state == GameStates::lose) {
      out.end = SolutionOutcome::End::lose;
      break;
    }
    if (state != GameStates::win) continue;
    out.end = SolutionOutcome::End::win;
    const auto detectors = engine.findAll<parkingDetectorBehaviour>();
    if (const parkingSlotBehaviour* parked =
            detectors.empty() ? nullptr : detectors.front()->parkingSlot()) {
      out.stars = static_cast<int>(parked->stars);
      out.slot = parked->gameObject().name();
    }
    break;
  }
  // Without measuring, the list is empty. If play never began, the distances remain at the largest
  // float.
  for (std::size_t i = 0; i < obstacles.size(); ++i)
    out.approaches.emplace_back(obstacles[i]->name(), closest[i]);
  // Stable, so obstacles at equal distance keep their scene order.
  std::stable_sort(out.approaches.begin(), out.approaches.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  return out;
}
