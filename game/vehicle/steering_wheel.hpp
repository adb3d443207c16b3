#pragma once
// The on-screen steering wheel: a picture turned by dragging a finger around its centre. Each drag
// event turns it one step in the sense of the finger's movement, so a continuous drag reaches full
// lock in timeToReachLimit seconds; released, it re-centres at the same pace.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Canvas;
struct VehicleRegistration;
class Graphic;
class PointerEventTrigger;
class RectTransform;
struct PointerEventData;

class steeringWheel : public Component {
 public:
  Ref<Graphic> UI_Element;
  float maximumSteeringAngle = 200.0f;
  float wheelReleasedSpeed = 200.0f;  // settable; the wheel does not use it
  // Also the re-centring pace; the steering geometry rewrites it every frame.
  float timeToReachLimit = 0.34f;

  // -1 .. 1, positive = right (0 for a wheel with no travel).
  float GetClampedValue() const;
  float GetAngle() const { return _wheelAngle; }
  bool held() const { return _wheelBeingHeld; }
  // Direction of to - from in the plane, degrees in [0, 360).
  static float AngleTo(Vec3 from, Vec3 to);

  void PressEvent(const PointerEventData& event);
  void DragEvent(const PointerEventData& event);
  void ReleaseEvent(const PointerEventData& event);

  void onEnable() override;
  void update() override;

 private:
  friend struct VehicleRegistration;

  void InitEventsSystem();
  // Grows as the finger moves clockwise around the wheel's centre; in (-360, 0].
  float pointerAngle(const PointerEventData& event) const;

  float _wheelAngle = 0.0f;
  float _wheelPrevAngle = 0.0f;
  bool _wheelBeingHeld = false;
  Ref<RectTransform> _rectT;
  Ref<Canvas> _parent;
  // The trigger that already carries this wheel's handlers, so a re-enabled wheel steps once per
  // event rather than once per enabling.
  Ref<PointerEventTrigger> handlersOn_;
};
