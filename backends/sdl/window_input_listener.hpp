#pragma once
// Told of the input the window hands the engine, in the engine's terms, as it is handed over
// (a recording writes it down as an input script).
#include <optional>
#include <string_view>

#include "platform/ui/pointer_system.hpp"

class WindowInputListener {
 public:
  virtual ~WindowInputListener() = default;
  // `id` 0 is the mouse, 1, 2, ... the touch fingers; x and y are render pixels with y down.
  virtual void pointer(int id, PointerPhase phase, float x, float y) = 0;
  // The engine's key name ("up", "gamepad a").
  virtual void key(std::string_view name, bool down) = 0;
  // A stick or trigger holding an axis at a value, or (no value) letting go of it.
  virtual void axis(std::string_view name, std::optional<float> value) = 0;
};
