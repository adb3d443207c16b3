#include "game/parking/parking_footprint_behaviour.hpp"

#include <algorithm>

#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"

namespace {
constexpr const char* kSlotTag = "Finish";

Collider2D* sensorOf(const GameObject& o) {
  for (Collider2D* c : o.getComponents<Collider2D>())
    if (c->isTrigger) return c;
  return nullptr;
}
}  // namespace

GameObject* parkingFootprintBehaviour::carBody() const {
  if (!bodies.empty()) return bodies.front().get();
  return gameObject().parent();
}

void parkingFootprintBehaviour::onEnable() {
  // Off until the car stands wholly in a slot: the detector starts outside.
  if (Collider2D* sensor = sensorOf(gameObject())) sensor->setEnabled(false);
}

void parkingFootprintBehaviour::onDisable() {
  light(nullptr, bayOccupancy::empty);
  _slot.reset();
}

void parkingFootprintBehaviour::collectOutline() {
  outline_.clear();
  auto add = [this](const GameObject* body) {
    if (!body || !body->activeInHierarchy()) return;
    for (const Collider2D* c : body->getComponents<Collider2D>()) {
      if (!c->enabled() || c->isTrigger) continue;
      const ColliderShape2D shape = c->shape();
      if (shape.type == ColliderShape2D::Type::Circle) {
        // Four points round the circle bound it well enough for a wheel or a bumper.
        const float r = shape.radius;
        for (Vec2 d : {Vec2{r, 0}, Vec2{-r, 0}, Vec2{0, r}, Vec2{0, -r}}) {
          const Vec3 w =
              body->transform().transformPoint({shape.center.x + d.x, shape.center.y + d.y, 0});
          outline_.push_back({w.x, w.y});
        }
        continue;
      }
      for (Vec2 p : shape.points) {
        const Vec3 w = body->transform().transformPoint({p.x, p.y, 0});
        outline_.push_back({w.x, w.y});
      }
    }
  };
  if (bodies.empty()) add(gameObject().parent());
  for (const auto& body : bodies)
    add(body.get());
}

bool parkingFootprintBehaviour::outlineInside(const GameObject& slot) const {
  if (outline_.empty()) return false;
  for (const Collider2D* area : slot.getComponents<Collider2D>()) {
    if (!area->enabled() || !area->isTrigger) continue;
    const ColliderShape2D shape = area->shape();
    if (shape.type != ColliderShape2D::Type::Polygon || shape.points.empty()) continue;
    // The slot's trigger is a rectangle (a box, or a polygon of four points at its corners):
    // its bounds in the slot's own frame.
    Vec2 lo = shape.points.front(), hi = lo;
    for (Vec2 p : shape.points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    bool inside = true;
    for (Vec2 w : outline_) {
      const Vec3 l = slot.transform().inverseTransformPoint({w.x, w.y, 0});
      if (l.x < lo.x || l.x > hi.x || l.y < lo.y || l.y > hi.y) {
        inside = false;
        break;
      }
    }
    if (inside) return true;
  }
  return false;
}

void parkingFootprintBehaviour::light(GameObject* slot, bayOccupancy occupancy) {
  if (GameObject* before = _litSlot.get(); before && before != slot)
    if (auto* bay = before->getComponent<parkingBayBehaviour>()) bay->show(bayOccupancy::empty);
  _litSlot = slot;
  if (slot)
    if (auto* bay = slot->getComponent<parkingBayBehaviour>()) bay->show(occupancy);
}

void parkingFootprintBehaviour::fixedUpdate() {
  const GameObject* car = carBody();
  if (!car) return;
  collectOutline();
  const float heading = car->transform().rotation();
  GameObject* holding = nullptr;
  GameObject* wrongWay = nullptr;
  engine().findAllInto(slots_);
  for (parkingSlotBehaviour* slot : slots_) {
    GameObject& o = slot->gameObject();
    if (!slot->enabled() || !o.compareTag(kSlotTag) || !outlineInside(o)) continue;
    const auto* bay = o.getComponent<parkingBayBehaviour>();
    if (!bay || bay->admits(heading)) {
      holding = &o;
      break;
    }
    wrongWay = &o;
  }
  _slot = holding;
  if (holding)
    light(holding, bayOccupancy::parked);
  else
    light(wrongWay, wrongWay ? bayOccupancy::wrongWay : bayOccupancy::empty);
  // The detector's own trigger reports the stay: on while the car is wholly inside, off as soon
  // as it is not (switching it off ends its contact after the next step).
  if (Collider2D* sensor = sensorOf(gameObject());
      sensor && sensor->enabled() != (holding != nullptr))
    sensor->setEnabled(holding != nullptr);
}
