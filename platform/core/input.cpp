/*
 * Turns key states and held values into axis values. setKey keeps the key states, the count of
 * keys down and the frame's presses, and has the two key targets worked out again when a bound key
 * changes. update then moves the smoothed values towards those targets. The getters prefer a held
 * value, but smoothing goes on beneath it, so a released axis resumes from wherever the keys have
 * brought it.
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
constexpr std::string_view kHorizontal = "Horizontal";
constexpr std::string_view kVertical = "Vertical";

// Two keys for one direction count once and opposite keys cancel: "left" with "a" sums to -2 and
// clamps to -1, "left" with "right" gives 0.
float bindingTarget(std::string_view axis, const auto& keyDown) {
  float target = 0.0f;
  for (const auto& b : kBindings)
    if (b.axis == axis && keyDown(b.key)) target += b.direction;
  return std::clamp(target, -1.0f, 1.0f);
}

// An axis value a frame of `dt` later: towards the keys' target, or back to 0 without one.
float towards(float v, float target, float dt) {
  if (target != 0.0f) {
    if (v * target < 0.0f) v = 0.0f;  // snap through zero on a reversal
    // With dt 0.02 a step is 0.06, so an axis goes from 0 to 1 in 17 updates, the last one cut off
    // at the target.
    v += target * Input::kSensitivity * dt;
    return target > 0.0f ? std::min(v, target) : std::max(v, target);
  }
  if (v > 0.0f) return std::max(0.0f, v - Input::kGravity * dt);
  if (v < 0.0f) return std::min(0.0f, v + Input::kGravity * dt);
  return v;
}
}  // namespace

void Input::bindingsChanged() {
  const auto down = [this](std::string_view k) { return key(k); };
  horizontal_target_ = bindingTarget(kHorizontal, down);
  vertical_target_ = bindingTarget(kVertical, down);
}

float Input::keyTarget(std::string_view axis) const {
  if (keys_down_ == 0) return 0.0f;
  if (axis == kHorizontal) return horizontal_target_;
  if (axis == kVertical) return vertical_target_;
  return 0.0f;  // no key drives any other axis
}

const Input::Axis* Input::axis(std::string_view name) const {
  if (name == kHorizontal) return &horizontal_;
  if (name == kVertical) return &vertical_;
  auto it = other_axes_.find(name);
  return it == other_axes_.end() ? nullptr : &it->second;
}

float Input::getAxis(std::string_view name) const {
  const Axis* a = axis(name);
  if (!a) return 0.0f;
  return a->held ? a->heldValue : a->value;
}

float Input::getAxisRaw(std::string_view name) const {
  const Axis* a = axis(name);
  if (!a) return 0.0f;
  return a->held ? a->heldValue : keyTarget(name);
}

void Input::holdAxis(std::string_view name, float value) {
  Axis* a = axis(name);
  if (!a) a = &other_axes_[std::string(name)];
  a->held = true;
  // Finiteness is tested first because std::clamp would let a NaN through; infinities become 0
  // too, not 1 or -1.
  a->heldValue = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::releaseAxis(std::string_view name) {
  if (Axis* a = axis(name)) a->held = false;
}

void Input::setKey(std::string_view keyName, bool down) {
  auto& state = keys_[std::string(keyName)];
  // A repeated down for a key already held is no new press, while a key pressed and released
  // within one frame still counts as pressed.
  if (down && !state) pressed_this_frame_[std::string(keyName)] = true;
  const bool changed = down != state;
  if (changed) keys_down_ += down ? 1 : -1;
  // Count and state must both be current before bindingsChanged, which reads them through key().
  state = down;
  if (changed && std::any_of(std::begin(kBindings), std::end(kBindings),
                             [&](const KeyBinding& b) { return b.key == keyName; }))
    bindingsChanged();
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
  const auto step = [&](Axis& axis, float target) {
    const float v = towards(axis.value, target, dt);
    axis.value = v;
    // Written as two negations so that a NaN counts as at rest, which a comparison with 0 would
    // not give.
    rest = rest && !(v > 0.0f) && !(v < 0.0f);
  };
  step(horizontal_, keyTarget(kHorizontal));
  step(vertical_, keyTarget(kVertical));
  for (auto& entry : other_axes_)
    step(entry.second, 0.0f);
  axes_at_rest_ = rest;
}
