#include "game/parking/parking_bay_behaviour.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace {
// The difference of two headings in degrees, in [-180, 180].
float headingError(float a, float b) {
  const float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) return d - 360.0f;
  if (d < -180.0f) return d + 360.0f;
  return d;
}
}  // namespace

void parkingBayBehaviour::onEnable() {
  if (!_arrow) _arrow = gameObject().findChild("facingArrow");
  if (!_lit) _lit = gameObject().findChild("lit");
  if (GameObject* arrow = _arrow.get()) {
    arrow->setActive(facing != parkingFacing::either);
    // The arrow's picture points along its own +x: the way the car's nose should point.
    Vec3 at = arrow->transform().localPosition();
    const float side = facing == parkingFacing::reverse ? -1.0f : 1.0f;
    arrow->transform().setLocalPosition({std::fabs(at.x) * side, at.y, at.z});
    arrow->transform().setLocalRotation(facing == parkingFacing::reverse ? 180.0f : 0.0f);
  }
  if (GameObject* lit = _lit.get()) {
    // The light covers the painted slot, whatever size the level gave it.
    const auto* paint = getComponent<SpriteRenderer>();
    if (auto* glow = lit->getComponent<SpriteRenderer>(); glow && paint) glow->size = paint->size;
  }
  show(_occupancy);
}

bool parkingBayBehaviour::admits(float headingDegrees) const {
  if (facing == parkingFacing::either) return true;
  const float asked = transform().rotation() + (facing == parkingFacing::reverse ? 180.0f : 0.0f);
  return std::fabs(headingError(headingDegrees, asked)) <= facingTolerance;
}

void parkingBayBehaviour::show(bayOccupancy occupancy) {
  _occupancy = occupancy;
  GameObject* lit = _lit.get();
  if (!lit) return;
  lit->setActive(occupancy != bayOccupancy::empty);
  if (auto* glow = lit->getComponent<SpriteRenderer>())
    glow->color = occupancy == bayOccupancy::wrongWay ? wrongWayColor : litColor;
}
