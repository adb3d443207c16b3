#pragma once
// Named input axes in [-1, 1] ("Horizontal", "Vertical") fed by keys, gamepad sticks or a script.
// Keys move an axis towards its target at a fixed sensitivity and let it fall back to 0 when
// released, snapping through 0 on a reversal, as players know from desktop engines. A held
// value (script, gamepad stick) is used as it is.
#include <map>
#include <string>
#include <string_view>

class Input {
 public:
  static constexpr float kSensitivity = 3.0f;  // units per second towards a pressed key
  static constexpr float kGravity = 3.0f;      // units per second back to 0

  // Smoothed value of a named axis; 0 for unknown names.
  float getAxis(std::string_view name) const;
  // Unsmoothed value: -1, 0 or 1 from keys, or the held value.
  float getAxisRaw(std::string_view name) const;

  // What the keys alone ask of an axis: -1, 0 or 1, whatever is held on it.
  float getKeyAxis(std::string_view name) const { return keyTarget(name); }

  // Holds an axis at a value (clamped to [-1, 1]) until released; it bypasses the smoothing.
  void holdAxis(std::string_view name, float value);
  void releaseAxis(std::string_view name);

  // Key names: "left", "right", "up", "down", "a", "d", "w", "s", "space", "escape", "return"...
  void setKey(std::string_view key, bool down);
  bool key(std::string_view key) const;
  // True only in the frame in which the key went down.
  bool keyPressed(std::string_view key) const;
  // Whether any key went down in this frame.
  bool anyKeyPressed() const { return !pressed_this_frame_.empty(); }

  // Engine only: advances the smoothing by the unscaled frame delta.
  void update(float unscaledDelta);
  // Engine only: ends the key edges at the end of the frame.
  void endFrame() { pressed_this_frame_.clear(); }

 private:
  struct Axis {
    float value = 0.0f;
    bool held = false;
    float heldValue = 0.0f;
  };
  float keyTarget(std::string_view axis) const;
  // The axis of that name, or null; the two that keys drive are looked at before the rest.
  const Axis* axis(std::string_view name) const;
  Axis* axis(std::string_view name) {
    return const_cast<Axis*>(static_cast<const Input&>(*this).axis(name));
  }
  // What the keys ask of the two key axes, worked out again when a bound key changes.
  void bindingsChanged();

  Axis horizontal_, vertical_;
  float horizontal_target_ = 0.0f, vertical_target_ = 0.0f;
  std::map<std::string, Axis, std::less<>> other_axes_;  // held by name only (scripts, sticks)
  std::map<std::string, bool, std::less<>> keys_;
  int keys_down_ = 0;         // most frames no key is down: then nothing needs looking up
  bool axes_at_rest_ = true;  // no axis value above or below 0 after the last update
  std::map<std::string, bool, std::less<>> pressed_this_frame_;
};
