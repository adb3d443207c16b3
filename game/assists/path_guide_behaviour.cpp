#include "game/assists/path_guide_behaviour.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/options/game_options.hpp"
#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/line_renderer.hpp"

namespace {
// Below this speed (m/s) the car counts as standing and the gear tells the direction.
constexpr float kStandingSpeed = 0.05f;
}  // namespace

std::vector<Vec3> pathGuideBehaviour::arc(float turningRadius, float distance, int segments,
                                          float headingOffset) {
  const int n = std::max(1, segments);
  const float c = std::cos(headingOffset), sn = std::sin(headingOffset);
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const float s = distance * static_cast<float>(i) / static_cast<float>(n);
    Vec2 p{s, 0.0f};
    if (turningRadius != 0.0f && std::isfinite(turningRadius)) {
      // On the circle centred at (0, R) through the origin, s metres along it turn the heading
      // by s / R radians.
      const float turned = s / turningRadius;
      p = {turningRadius * std::sin(turned), turningRadius * (1.0f - std::cos(turned))};
    }
    points.emplace_back(c * p.x - sn * p.y, sn * p.x + c * p.y, 0.0f);
  }
  return points;
}

namespace {
// Where segment a-b crosses segment c-d, as a fraction of a-b; none when they do not cross.
std::optional<float> crossing(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const Vec2 r = b - a, q = d - c;
  const float denom = r.x * q.y - r.y * q.x;
  if (std::fabs(denom) < 1e-9f) return std::nullopt;
  const Vec2 ac = c - a;
  const float t = (ac.x * q.y - ac.y * q.x) / denom;
  const float u = (ac.x * r.y - ac.y * r.x) / denom;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return std::nullopt;
  return t;
}
}  // namespace

bool pathGuideBehaviour::cutAtFirstCrossing(std::vector<Vec3>& world,
                                            const std::vector<std::vector<Vec2>>& outlines) {
  for (std::size_t i = 0; i + 1 < world.size(); ++i) {
    const Vec2 a{world[i].x, world[i].y}, b{world[i + 1].x, world[i + 1].y};
    std::optional<float> first;
    for (const auto& outline : outlines)
      for (std::size_t k = 0; k < outline.size(); ++k)
        if (auto t = crossing(a, b, outline[k], outline[(k + 1) % outline.size()]))
          if (!first || *t < *first) first = t;
    if (first) {
      world[i + 1] = world[i] + (world[i + 1] - world[i]) * *first;
      world.resize(i + 2);
      return true;
    }
  }
  return false;
}

const std::vector<pathGuideBehaviour::Wall>& pathGuideBehaviour::walls() {
  auto* world = engine().services().get<PhysicsWorld2D>();
  if (wallsRead_ || !world || world->stepCount() == 0) return walls_;
  wallsRead_ = true;
  std::vector<ColliderOutline> outlines;
  world->outlines(outlines);
  for (ColliderOutline& o : outlines) {
    if (!o.collider || o.trigger || o.points.empty() ||
        o.collider->getComponentInParent<Rigidbody2D>())
      continue;
    Wall wall{std::move(o.points), {}, {}};
    wall.min = wall.max = wall.outline.front();
    for (const Vec2& p : wall.outline) {
      wall.min = {std::min(wall.min.x, p.x), std::min(wall.min.y, p.y)};
      wall.max = {std::max(wall.max.x, p.x), std::max(wall.max.y, p.y)};
    }
    walls_.push_back(std::move(wall));
  }
  return walls_;
}

float pathGuideBehaviour::pathLength() const {
  return length > 0.0f ? length : 2.0f * carLength_;
}

void pathGuideBehaviour::onEnable() {
  geometry_ = getComponentInParent<AckermannSteeringGeometry>();
  forces_ = getComponentInParent<forcesBehaviour>();
  engine_ = getComponentInParent<engineBehaviour>();
  line_ = getComponent<LineRenderer>();
  if (geometry_)
    if (auto* body = geometry_->getComponent<BoxCollider2D>())
      carLength_ = body->size.x * std::fabs(geometry_->transform().lossyScale().x);
  drawn_ = false;
  readOption();
}

void pathGuideBehaviour::readOption() {
  seenVersion_ = GameOptions::version();
  shown_ = GameOptions::pathGuide(GameOptions::currentLevel());
  if (line_) line_->setEnabled(shown_ && geometry_);
}

float pathGuideBehaviour::travelDirection() const {
  const float speed = forces_ ? forces_->speed() : 0.0f;
  if (std::fabs(speed) > kStandingSpeed) return speed > 0.0f ? 1.0f : -1.0f;
  return engine_ && engine_->currentGearRatio() < 0.0f ? -1.0f : 1.0f;
}

void pathGuideBehaviour::update() {
  // Options changed in the pause panel apply once the game runs again.
  if (seenVersion_ != GameOptions::version() && engine().clock().timeScale() > 0.0f) readOption();
  if (!shown_ || !line_ || !geometry_) return;
  const float radius = geometry_->turningRadius();
  const float direction = travelDirection();
  // The car turns by speed × delta / radius in a frame and then moves along its new heading, so
  // it runs on the circle whose tangent leads the heading by half a frame's turn.
  const float speed = forces_ ? forces_->speed() : 0.0f;
  const float offset = radius != 0.0f ? 0.5f * speed * engine().clock().deltaTime() / radius : 0.0f;
  // Far from every wall the line is the same in the car's frame however the car moves.
  const Vec3 position = transform().position(), rotation = transform().eulerAngles();
  const float moved = Vec2{position.x - drawnPosition_.x, position.y - drawnPosition_.y}.length();
  const bool turned = !(rotation == drawnRotation_);
  if (drawn_ && radius == drawnRadius_ && direction == drawnDirection_ && offset == drawnOffset_ &&
      ((moved == 0.0f && !turned) || moved < freeMove_))
    return;
  drawn_ = true;
  drawnRadius_ = radius;
  drawnDirection_ = direction;
  drawnOffset_ = offset;
  drawnPosition_ = position;
  drawnRotation_ = rotation;
  std::vector<Vec3> points = arc(radius, direction * pathLength(), segments, offset);
  const std::vector<Wall>& all = walls();
  // Until the walls are known every move draws again; then only the walls within the guide's
  // reach are looked at, and the car may move freely by its distance to the nearest other one.
  freeMove_ = wallsRead_ ? std::numeric_limits<float>::max() : 0.0f;
  const float reach = pathLength() + 0.5f;
  std::vector<std::vector<Vec2>> near;
  for (const Wall& wall : all) {
    const float dx = std::max({wall.min.x - position.x, 0.0f, position.x - wall.max.x});
    const float dy = std::max({wall.min.y - position.y, 0.0f, position.y - wall.max.y});
    const float away = std::hypot(dx, dy) - reach;
    if (away < 0.0f)
      near.push_back(wall.outline);
    else
      freeMove_ = std::min(freeMove_, away);
  }
  if (!near.empty()) {
    freeMove_ = 0.0f;
    std::vector<Vec3> world;
    world.reserve(points.size());
    for (const Vec3& p : points)
      world.push_back(transform().transformPoint(p));
    if (cutAtFirstCrossing(world, near)) {
      points.clear();
      for (const Vec3& w : world)
        points.push_back(transform().inverseTransformPoint(w));
    }
  }
  line_->points = std::move(points);
}
