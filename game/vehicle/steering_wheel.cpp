/*
 * Turns pointer events into a wheel angle. A press stores the pointer's angle around the centre,
 * each drag compares against it and moves the wheel by a time-based step, and a release takes one
 * last drag step before letting go. update() then eases a free wheel back to 0 and rotates the
 * picture. onEnable() has to come first, as it finds the canvas and installs the handlers.
 */
#include "game/vehicle/steering_wheel.hpp"

#include "game/vehicle/vehicle_math.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_event_trigger.hpp"
#include "platform/ui/rect_transform.hpp"

float steeringWheel::GetClampedValue() const {
  return maximumSteeringAngle == 0.0f ? 0.0f : _wheelAngle / maximumSteeringAngle;
}

float steeringWheel::AngleTo(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  float degrees = std::atan2(d.y, d.x) * kRad2Deg;
  // atan2 gives negative angles for the lower half: straight down is -90 and becomes 270.
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

void steeringWheel::onEnable() {
  _rectT = UI_Element ? UI_Element->getComponent<RectTransform>() : nullptr;
  InitEventsSystem();
  GameObject* parent = gameObject().parent();
  // The nearest canvas at or above the parent, so the wheel may sit inside a panel.
  _parent = parent ? parent->getComponentInParent<Canvas>() : nullptr;
}

void steeringWheel::InitEventsSystem() {
  if (!UI_Element) return;
  GameObject& element = UI_Element->gameObject();
  auto* trigger = element.getComponent<PointerEventTrigger>();
  if (!trigger) trigger = &element.addComponent<PointerEventTrigger>();
  // Comparing the trigger itself, not a flag, means that a replaced trigger gets handlers of its
  // own.
  if (handlersOn_.get() == trigger) return;
  handlersOn_ = trigger;
  // The handlers outlive neither this wheel nor its object: each checks the wheel is still there.
  const Ref<steeringWheel> self(this);
  trigger->addListener(PointerPhase::Down, [self](const PointerEventData& e) {
    if (self) self->PressEvent(e);
  });
  trigger->addListener(PointerPhase::Drag, [self](const PointerEventData& e) {
    if (self) self->DragEvent(e);
  });
  trigger->addListener(PointerPhase::Up, [self](const PointerEventData& e) {
    if (self) self->ReleaseEvent(e);
  });
}

float steeringWheel::pointerAngle(const PointerEventData& event) const {
  // Without a canvas the event position is used as it stands. The z values are dropped below so
  // that the angle is measured in the plane.
  const Vec3 world = _parent ? _parent->screenToWorld(event.position) : Vec3(event.position);
  const Vec3 pointer{world.x, world.y, 0.0f};
  const Vec3 c = _rectT ? _rectT->transform().position() : transform().position();
  return -AngleTo({c.x, c.y, 0.0f}, pointer);
}

void steeringWheel::PressEvent(const PointerEventData& event) {
  _wheelBeingHeld = true;
  _wheelPrevAngle = pointerAngle(event);
}

void steeringWheel::DragEvent(const PointerEventData& event) {
  const float a = pointerAngle(event);
  // The step depends on time, not on how far the finger moved: 200 degrees over 0.34 s is 10
  // degrees in a 0.017 s frame.
  const float step =
      rampFraction(maximumSteeringAngle, timeToReachLimit) * engine().clock().deltaTime();
  // A zero time limit makes the rate infinite, and infinity times a zero frame time is not a
  // number; it must not reach the stored angle.
  const float turned = std::isnan(step) ? 0.0f : step * mathf::sign(a - _wheelPrevAngle);
  _wheelAngle = mathf::clamp(_wheelAngle + turned, -maximumSteeringAngle, maximumSteeringAngle);
  _wheelPrevAngle = a;
}

void steeringWheel::ReleaseEvent(const PointerEventData& event) {
  DragEvent(event);
  _wheelBeingHeld = false;
}

void steeringWheel::update() {
  // Takes off a share of the remaining angle, so the return slows near the centre: at 5% a frame,
  // 100 goes to 95 and then 90.25.
  if (!_wheelBeingHeld)
    _wheelAngle = mathf::lerp(_wheelAngle, 0.0f,
                              rampFraction(engine().clock().deltaTime(), timeToReachLimit));
  // Negated because a positive wheel angle means right, while positive rotation is
  // counter-clockwise.
  if (RectTransform* rect = _rectT.get()) rect->transform().setLocalRotation(-_wheelAngle);
}
