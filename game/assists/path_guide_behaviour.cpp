#include "game/assists/path_guide_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "game/options/game_options.hpp"
#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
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
  if (drawn_ && radius == drawnRadius_ && direction == drawnDirection_ && offset == drawnOffset_)
    return;
  drawn_ = true;
  drawnRadius_ = radius;
  drawnDirection_ = direction;
  drawnOffset_ = offset;
  line_->points = arc(radius, direction * pathLength(), segments, offset);
}
