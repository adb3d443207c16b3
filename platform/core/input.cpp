/*
 * Turns key states into smoothed axis values. setKey records changes of a key, keyTarget sums the
 * pressed keys bound to an axis, and update moves the stored value towards that sum. A held value
 * sits beside the smoothed one and wins in the getters, while update goes on smoothing underneath.
 * The edges behind keyPressed last until endFrame clears them.
 */
#include "platform/core/input.hpp"

#include <algorithm>
#include <cmath>

namespace {
struct KeyBinding {
  std::string_view axis;
  std::string_view key;
  float direction;
};
constexpr KeyBinding kBindings[] = {
    {"Horizontal", "left", -1.0f}, {"Horizontal", "a", -1.0f},  {"Horizontal", "right", 1.0f},
    {"Horizontal", "d", 1.0f},     {"Vertical", "down", -1.0f}, {"Vertical", "s", -1.0f},
    {"Vertical", "up", 1.0f},      {"Vertical", "w", 1.0f},
};
}  // namespace

// Opposite keys cancel out, and two keys for the same side do not add up: left and a give -2,
// clamped to -1.
float Input::keyTarget(std::string_view axis) const {
  if (keys_down_ == 0) return 0.0f;
  float target = 0.0f;
  for (const auto& b : kBindings)
    if (b.axis == axis && key(b.key)) target += b.direction;
  return std::clamp(target, -1.0f, 1.0f);
}

float Input::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  return it->second.held ? it->second.heldValue : it->second.value;
}

float Input::getAxisRaw(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  return it->second.held ? it->second.heldValue : keyTarget(name);
}

void Input::holdAxis(std::string_view name, float value) {
  auto& axis = axes_[std::string(name)];
  axis.held = true;
  // clamp would let a NaN through, so a value that is not finite is held as 0.
  axis.heldValue = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::releaseAxis(std::string_view name) {
  auto it = axes_.find(name);
  if (it != axes_.end()) it->second.held = false;
}

void Input::setKey(std::string_view keyName, bool down) {
  auto& state = keys_[std::string(keyName)];
  // Only a change from up to down makes an edge, so repeated down calls for a pressed key add
  // none. The count below also moves only on a change, or it would drift from the keys really
  // down.
  if (down && !state) pressed_this_frame_[std::string(keyName)] = true;
  if (down != state) keys_down_ += down ? 1 : -1;
  state = down;
}

bool Input::key(std::string_view keyName) const {
  if (keys_down_ == 0) return false;
  auto it = keys_.find(keyName);
  return it != keys_.end() && it->second;
}

bool Input::keyPressed(std::string_view keyName) const {
  if (pressed_this_frame_.empty()) return false;
  auto it = pressed_this_frame_.find(keyName);
  return it != pressed_this_frame_.end() && it->second;
}

void Input::update(float dt) {
  // With no key down an axis at rest (0, or not a number) stays as it is: when every axis is,
  // the walk would change nothing.
  if (keys_down_ == 0 && axes_at_rest_) return;
  bool rest = true;
  for (auto& [name, axis] : axes_) {
    const float target = keyTarget(name);
    float v = axis.value;
    if (target != 0.0f) {
      // At 0.6 with target -1 and dt 0.1, v drops to 0 and then reaches -0.3 in the same step.
      if (v * target < 0.0f) v = 0.0f;  // snap through zero on a reversal
      v += target * kSensitivity * dt;
      v = target > 0.0f ? std::min(v, target) : std::max(v, target);
    } else if (v > 0.0f) {
      v = std::max(0.0f, v - kGravity * dt);
    } else if (v < 0.0f) {
      v = std::min(0.0f, v + kGravity * dt);
    }
    axis.value = v;
    rest = rest && !(v > 0.0f) && !(v < 0.0f);
  }
  axes_at_rest_ = rest;
}
