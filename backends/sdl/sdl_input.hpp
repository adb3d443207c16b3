#pragma once
// Turns SDL events into the engine's input: the mouse and every touch finger become pointers with
// their own ids, keys set the engine's named keys (which drive the axes), gamepad sticks and
// triggers hold the "Horizontal" and "Vertical" axes, the gamepad's A button is the key
// "gamepad a", typed text goes to the focused input field.
#include <map>
#include <optional>
#include <utility>

#include "backends/sdl/sdl_include.hpp"

class Engine;
class WindowInputListener;

class SdlInput {
 public:
  static constexpr int kMousePointer = 0;  // touch fingers get 1, 2, ... while held

  explicit SdlInput(Engine& engine) : engine_(engine) {}
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // `pointScale` turns window points into render pixels (high-DPI screens); mouse positions
  // come in points, finger positions as fractions of the window.
  void handle(const SDL_Event& event, float pointScale);
  // Starts or stops the platform's text input to follow the focused input field.
  void syncTextInput();
  // Told of every pointer, key and axis handed to the engine from now on (null: nobody).
  void setListener(WindowInputListener* listener) { listener_ = listener; }

 private:
  void key(SDL_Keycode code, bool down);
  void pointer(int id, int phase, float x, float y);
  void controllerAxis();
  void holdOrRelease(const char* axis, float value, std::optional<float>& told);
  int fingerPointer(SDL_TouchID touch, SDL_FingerID finger, bool create);

  Engine& engine_;
  bool mouse_down_ = false;
  bool text_input_ = false;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  float axes_[SDL_CONTROLLER_AXIS_MAX] = {};
  WindowInputListener* listener_ = nullptr;
  // What the sticks last held on "Horizontal" and "Vertical" (nothing: released).
  std::optional<float> horizontal_, vertical_;
};
