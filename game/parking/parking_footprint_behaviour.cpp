/*
 * Each physics step turns the car's solid boxes into world corner points, looks for a tagged slot
 * box that holds them all, and switches the sensor trigger to match. The sensor is the only link
 * to the detector, which learns of a stay through its trigger contacts. The outline and its reach
 * are shared between the steps, so collectOutline() must run before outlineInside(). The hulls
 * come from onEnable(); without them no slot can match.
 */
#include "game/parking/parking_footprint_behaviour.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"

namespace {
constexpr const char* kSlotTag = "Finish";

// The four corners of a box collider in its object's space.
std::array<Vec2, 4> cornersOf(const BoxCollider2D& box) {
  const Vec2 h = box.size * 0.5f;
  return {box.offset + Vec2{-h.x, -h.y}, box.offset + Vec2{h.x, -h.y}, box.offset + Vec2{h.x, h.y},
          box.offset + Vec2{-h.x, h.y}};
}

// How far the box can reach from its object's origin, whatever the rotation: half the size plus
// the offset on each axis, both scaled. A 4 by 2 box with no offset at scale 1 gives sqrt(4 + 1),
// about 2.24.
float halfDiagonal(const BoxCollider2D& box, const Transform& t) {
  const Vec3 scale = t.lossyScale();
  const float x = std::fabs(box.size.x * scale.x) * 0.5f + std::fabs(box.offset.x * scale.x);
  const float y = std::fabs(box.size.y * scale.y) * 0.5f + std::fabs(box.offset.y * scale.y);
  return std::sqrt(x * x + y * y);
}
}  // namespace

GameObject* parkingFootprintBehaviour::carBody() const {
  if (!bodies.empty()) return bodies.front().get();
  return gameObject().parent();
}

void parkingFootprintBehaviour::onEnable() {
  // The detector's point and the car's hulls are taken once: the scene gives them.
  if (!_sensor)
    for (Collider2D* c : gameObject().getComponents<Collider2D>())
      if (c->isTrigger && !_sensor) _sensor = c;
  // Enabling again gathers the hulls anew; without the clear each would be held twice.
  hulls_.clear();
  auto take = [this](const GameObject* body) {
    if (!body) return;
    for (BoxCollider2D* box : body->getComponents<BoxCollider2D>())
      if (!box->isTrigger) hulls_.emplace_back(box);
  };
  // The same fallback as carBody(), so the heading, the centre and the outline belong to one
  // object.
  if (bodies.empty()) take(gameObject().parent());
  for (const auto& body : bodies)
    take(body.get());
  // Off until the car stands wholly in a slot: the detector starts outside.
  if (Collider2D* sensor = _sensor.get()) sensor->setEnabled(false);
}

void parkingFootprintBehaviour::onDisable() {
  // The bay keeps its light until told otherwise, and fixedUpdate() no longer runs to put it out.
  light(nullptr, bayOccupancy::empty);
  _slot.reset();
}

void parkingFootprintBehaviour::collectOutline() {
  outline_.clear();
  reach_ = 0.0f;
  const GameObject* car = carBody();
  const Vec3 centre = car ? car->transform().position() : Vec3{};
  for (const auto& ref : hulls_) {
    const BoxCollider2D* box = ref.get();
    // A hull that is gone, disabled or on an inactive object does not count towards the outline.
    if (!box || !box->enabled() || !box->gameObject().activeInHierarchy()) continue;
    const Transform& t = box->gameObject().transform();
    for (Vec2 p : cornersOf(*box)) {
      const Vec3 w = t.transformPoint({p.x, p.y, 0.0f});
      outline_.push_back({w.x, w.y});
      reach_ = std::max(reach_, std::hypot(w.x - centre.x, w.y - centre.y));
    }
  }
}

bool parkingFootprintBehaviour::outlineInside(const GameObject& slot) const {
  // With no corners the loop below would find none outside and accept the slot.
  if (outline_.empty()) return false;
  const auto* area = slot.getComponent<BoxCollider2D>();
  if (!area || !area->enabled() || !area->isTrigger) return false;
  const Transform& t = slot.transform();
  // Too far apart for the car to be inside: no corner needs looking at.
  const GameObject* car = carBody();
  const Vec3 a = t.position(), b = car ? car->transform().position() : Vec3{};
  // A car inside has its farthest corner within the slot's half diagonal, so the centres cannot be
  // further apart than the sum. With a reach of 2.5 and a half diagonal of 3, a slot 6 away is
  // refused here.
  if (std::hypot(a.x - b.x, a.y - b.y) > reach_ + halfDiagonal(*area, t)) return false;
  const Vec2 lo = area->offset - area->size * 0.5f, hi = area->offset + area->size * 0.5f;
  for (Vec2 w : outline_) {
    // In the slot's own space its box is axis aligned, so a turned slot needs only a range test. A
    // corner exactly on the edge is inside.
    const Vec3 l = t.inverseTransformPoint({w.x, w.y, 0.0f});
    if (l.x < lo.x || l.x > hi.x || l.y < lo.y || l.y > hi.y) return false;
  }
  return true;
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
  // A wrong way slot is only remembered, so a slot found later that admits the heading still wins.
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
  if (Collider2D* sensor = _sensor.get(); sensor && sensor->enabled() != (holding != nullptr))
    sensor->setEnabled(holding != nullptr);
}
