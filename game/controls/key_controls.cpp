#include "game/controls/key_controls.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "game/controls/wired_controls.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "game/vehicle/vehicle_math.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

// Clear of the mouse (0) and the touch fingers (1, 2, ...).
constexpr int kThrottlePointer = 1001;
constexpr int kBrakePointer = 1002;
constexpr int kWheelPointer = 1003;
constexpr int kGearPointer = 1004;

// The finger takes the wheel left of its centre and moves a little per frame: the wheel turns one
// step per drag whatever the distance. Past kRegripDegrees from the grip it lets go and takes
// the wheel again, so it never crosses the wheel's seam at 0 degrees, where a drag reads as a
// turn the other way.
constexpr float kGripDegrees = 180.0f;
constexpr float kFingerStepDegrees = 2.0f;
constexpr float kRegripDegrees = 90.0f;

class KeyControls : public EngineSystem {
 public:
  explicit KeyControls(Engine& engine) : engine_(engine) {}

  // At the end of the frame, when the key edges are still there; the pointer events go out with
  // the next frame's input, as the front end's do.
  unsigned hooks() const override { return kFrameEnd; }
  void frameEnd() override;

 private:
  struct Hold {
    bool down = false;
    Vec2 at;
  };

  void press(Hold& hold, int id, const GameObject& control, Vec2 at);
  void release(Hold& hold, int id, Vec2 at);
  void pedal(GameObject* object, int id, Hold& hold, float amount);
  void steer(steeringWheel* w, float amount);
  void shiftGear(GameObject* stick);
  // Presses the control once, when it would take the press (nothing covers it).
  bool pressIfItTakes(const GameObject& control, int id);
  Vec2 fingerPoint(const GameObject& handle) const;

  // Keys, or the value a stick (or a script's axis line) holds.
  float axis(std::string_view name) const { return engine_.input().getAxisRaw(name); }

  Engine& engine_;
  Hold throttle_, brake_, wheel_;
  float fingerDegrees_ = kGripDegrees;  // about the wheel's centre, counter-clockwise from +x
};

void KeyControls::frameEnd() {
  Input& in = engine_.input();
  // Keys typed into a field are text, not driving.
  const bool typing = engine_.pointers().focusedInputField() != nullptr;
  const float vertical = typing ? 0.0f : axis("Vertical");
  const float horizontal = typing ? 0.0f : axis("Horizontal");
  // G and gamepad Y: keys no menu uses (Enter and A press buttons, Escape and B go back).
  const bool gear = !typing && (in.keyPressed("g") || in.keyPressed("gamepad y"));
  // Nothing asked and nothing held: no control to look up.
  if (vertical == 0.0f && horizontal == 0.0f && !gear && !throttle_.down && !brake_.down &&
      !wheel_.down)
    return;
  const WiredControls controls = findWiredControls(engine_);
  pedal(controls.throttle, kThrottlePointer, throttle_, std::max(vertical, 0.0f));
  pedal(controls.brake, kBrakePointer, brake_, std::max(-vertical, 0.0f));
  steer(controls.wheel, horizontal);
  if (gear) shiftGear(controls.gearStick);
}

// Only when the control itself would take the press: a panel over it (pause, results) is not
// clicked from the keyboard.
void KeyControls::press(Hold& hold, int id, const GameObject& control, Vec2 at) {
  if (engine_.pointers().handlerAt(at) != &control) return;
  engine_.pointers().push({id, PointerPhase::Down, at});
  hold = {true, at};
}

void KeyControls::release(Hold& hold, int id, Vec2 at) {
  engine_.pointers().push({id, PointerPhase::Up, at});
  hold.down = false;
}

void KeyControls::pedal(GameObject* object, int id, Hold& hold, float amount) {
  const pedalBehaviour* p = object ? object->getComponent<pedalBehaviour>() : nullptr;
  // A half-pulled trigger keeps the pedal near half travel by holding it on and off.
  const bool wanted = p && amount > 0.0f && (amount >= 1.0f || p->load < amount);
  if (wanted == hold.down) return;
  if (wanted)
    press(hold, id, *object, PointerSystem::centreOf(*object));
  else
    release(hold, id, hold.at);
}

Vec2 KeyControls::fingerPoint(const GameObject& handle) const {
  // A quarter of the shorter side from the centre stays on the picture at any turn.
  float radius = 20.0f;
  if (const auto* rect = handle.getComponent<RectTransform>()) {
    const auto c = rect->screenRect();
    radius = 0.25f * std::min((c[1] - c[0]).length(), (c[3] - c[0]).length());
  }
  const float a = fingerDegrees_ * kDeg2Rad;
  return PointerSystem::centreOf(handle) + Vec2{std::cos(a), std::sin(a)} * radius;
}

void KeyControls::steer(steeringWheel* w, float amount) {
  const GameObject* handle = w && w->UI_Element ? &w->UI_Element->gameObject() : nullptr;
  if (!handle || amount == 0.0f) {
    if (!wheel_.down) return;
    // Lifted with a nudge towards the middle: the lift turns the wheel one step, and that way
    // the step helps the re-centring.
    if (handle && w->GetAngle() != 0.0f)
      fingerDegrees_ += w->GetAngle() > 0.0f ? kFingerStepDegrees : -kFingerStepDegrees;
    release(wheel_, kWheelPointer, handle ? fingerPoint(*handle) : wheel_.at);
    return;
  }
  if (!wheel_.down) {
    fingerDegrees_ = kGripDegrees;
    press(wheel_, kWheelPointer, *handle, fingerPoint(*handle));
    return;
  }
  // A stick part way over holds the wheel part way round, within half a step.
  const float target = amount * w->maximumSteeringAngle;
  const float step = std::min(
      rampFraction(w->maximumSteeringAngle, w->timeToReachLimit) * engine_.clock().deltaTime(),
      2.0f * std::fabs(w->maximumSteeringAngle));
  const float off = target - w->GetAngle();
  if (!(step > 0.0f) || std::fabs(off) <= 0.5f * step) return;
  // Turning right is clockwise: the finger's angle falls.
  fingerDegrees_ += off > 0.0f ? -kFingerStepDegrees : kFingerStepDegrees;
  const Vec2 at = fingerPoint(*handle);
  if (std::fabs(fingerDegrees_ - kGripDegrees) <= kRegripDegrees) {
    engine_.pointers().push({kWheelPointer, PointerPhase::Drag, at});
    wheel_.at = at;
    return;
  }
  // The lift's own step turns the wheel the same way as this drag would have.
  release(wheel_, kWheelPointer, at);
  fingerDegrees_ = kGripDegrees;
  press(wheel_, kWheelPointer, *handle, fingerPoint(*handle));
}

bool KeyControls::pressIfItTakes(const GameObject& control, int id) {
  const Vec2 at = PointerSystem::centreOf(control);
  if (engine_.pointers().handlerAt(at) != &control) return false;
  engine_.pointers().pressAt(at, id);
  return true;
}

void KeyControls::shiftGear(GameObject* stick) {
  if (stick) pressIfItTakes(*stick, kGearPointer);
}

}  // namespace

void installKeyControls(Engine& engine) {
  engine.addSystem(std::make_shared<KeyControls>(engine));
}
