/*
 * Takes one SDL event at a time and turns it into calls on the engine's pointer system and named
 * input. handle() is the way in: positions go through pointer(), keys through key() and gamepad
 * axes through controllerAxis(), and a listener, when set, hears of the change right after the
 * engine. What an event means can depend on state kept from earlier ones: whether the left button
 * is held, which id a finger was given, where each gamepad axis last stood. syncTextInput() stands
 * apart from the events and compares the focused field with what SDL was last told.
 */
#include "backends/sdl/sdl_input.hpp"

#include <algorithm>
#include <cmath>

#include "backends/sdl/window_input_listener.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_system.hpp"

namespace {

// Gamepad buttons as key names: "gamepad a", "gamepad leftshoulder", "gamepad dpup"...
const char* gamepadButtonName(int button) {
  // A button without a name gives null, and handle() then tells neither the engine nor the
  // listener.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "gamepad a";
    case SDL_CONTROLLER_BUTTON_B:
      return "gamepad b";
    case SDL_CONTROLLER_BUTTON_X:
      return "gamepad x";
    case SDL_CONTROLLER_BUTTON_Y:
      return "gamepad y";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "gamepad leftshoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "gamepad rightshoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "gamepad dpup";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "gamepad dpdown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "gamepad dpleft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "gamepad dpright";
    case SDL_CONTROLLER_BUTTON_START:
      return "gamepad start";
    default:
      return nullptr;
  }
}

// Null for a key with no name here, which key() then does not pass on. Both Enter keys share the
// name "return".
const char* keyName(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_a:
      return "a";
    case SDLK_d:
      return "d";
    case SDLK_w:
      return "w";
    case SDLK_s:
      return "s";
    case SDLK_r:
      return "r";
    case SDLK_g:
      return "g";
    case SDLK_TAB:
      return "tab";
    case SDLK_PAGEUP:
      return "pageup";
    case SDLK_PAGEDOWN:
      return "pagedown";
    case SDLK_LSHIFT:
      return "left shift";
    case SDLK_RSHIFT:
      return "right shift";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_SPACE:
      return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "return";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_F3:
      return "f3";
    default:
      return nullptr;
  }
}

constexpr float kStickDeadZone = 0.2f;

}  // namespace

// Closes the controllers still plugged in; handle() erased the removed ones as it closed them, so
// none is closed twice. Must run before SDL itself shuts down.
SdlInput::~SdlInput() {
  for (auto& [id, c] : controllers_)
    SDL_GameControllerClose(c);
}

// Takes render pixels with y down. On a screen 720 high, y 100 reaches the engine as 620, while
// the listener still gets 100.
void SdlInput::pointer(int id, int phase, float x, float y) {
  // Engine screen points have y up; SDL's go down.
  const Vec2 at{x, static_cast<float>(engine_.screen().height) - y};
  engine_.pointers().push({id, static_cast<PointerPhase>(phase), at});
  if (listener_) listener_->pointer(id, static_cast<PointerPhase>(phase), x, y);
}

// Gives a held finger its id, or -1 for an unknown one unless `create` is set. Counting starts at
// 1 because 0 is the mouse.
int SdlInput::fingerPointer(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  auto it = fingers_.find(key);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest id no held finger uses, so ids stay small and are reused.
  int id = 1;
  // With 1 and 2 held and 1 lifted, the next finger gets 1 again.
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
    ++id;
  fingers_.emplace(key, id);
  return id;
}

// Backspace and Enter edit a focused field on the press only, or the release would act a second
// time. The key still goes on to the engine under its name.
void SdlInput::key(SDL_Keycode code, bool down) {
  if (InputField* field = engine_.pointers().focusedInputField(); field && down) {
    if (code == SDLK_BACKSPACE) field->backspace();
    if (code == SDLK_RETURN || code == SDLK_KP_ENTER) field->endEdit();
  }
  if (const char* name = keyName(code)) {
    engine_.input().setKey(name, down);
    if (listener_) listener_->key(name, down);
  }
}

// Works out both axes from all the stored values, since an SDL event carries only one axis.
void SdlInput::controllerAxis() {
  auto dead = [](float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : v; };
  const float stickX = dead(axes_[SDL_CONTROLLER_AXIS_LEFTX]);
  // SDL's stick y grows downwards; negated, pushing up is positive.
  const float stickY = dead(-axes_[SDL_CONTROLLER_AXIS_LEFTY]);
  // The triggers pull against each other: right 0.8 and left 0.3 give 0.5.
  const float triggers =
      dead(axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]) - dead(axes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
  // The stronger one wins and a tie goes to the stick: triggers at 0.5 and a stick at -0.7 give
  // -0.7.
  const float vertical = std::fabs(triggers) > std::fabs(stickY) ? triggers : stickY;
  holdOrRelease("Horizontal", stickX, horizontal_);
  holdOrRelease("Vertical", vertical, vertical_);
}

// A stick at rest gives the axis back to the keys.
void SdlInput::holdOrRelease(const char* axis, float value, std::optional<float>& told) {
  // The exact comparison works because the dead zone has already turned small values into 0.
  const std::optional<float> now = value != 0.0f ? std::optional(value) : std::nullopt;
  if (now)
    engine_.input().holdAxis(axis, *now);
  else
    engine_.input().releaseAxis(axis);
  // The engine is told every time, the listener only when the value changed since the last call.
  if (now != told && listener_) listener_->axis(axis, now);
  told = now;
}

void SdlInput::handle(const SDL_Event& e, float pointScale) {
  const float w = static_cast<float>(engine_.screen().width);
  const float h = static_cast<float>(engine_.screen().height);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also makes mouse events out of touches; letting them in would deliver a finger twice,
      // once as the mouse.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
      pointer(kMousePointer, static_cast<int>(mouse_down_ ? PointerPhase::Down : PointerPhase::Up),
              static_cast<float>(e.button.x) * pointScale,
              static_cast<float>(e.button.y) * pointScale);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (!mouse_down_) {  // a resting mouse only lights the button under it
        // Hover bypasses pointer(), so y is flipped here and the listener hears nothing of it.
        const float y = static_cast<float>(e.motion.y) * pointScale;
        engine_.pointers().setHover(Vec2{static_cast<float>(e.motion.x) * pointScale,
                                         static_cast<float>(engine_.screen().height) - y});
        break;
      }
      pointer(kMousePointer, static_cast<int>(PointerPhase::Drag),
              static_cast<float>(e.motion.x) * pointScale,
              static_cast<float>(e.motion.y) * pointScale);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) engine_.pointers().setHover(std::nullopt);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a touch going down may create an id.
      const int id = fingerPointer(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // motion or up of a finger that never went down here
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Drag;
      // Finger positions are fractions: x 0.25 on a screen 1280 wide is 320, with no pointScale
      // involved.
      pointer(id, static_cast<int>(phase), e.tfinger.x * w, e.tfinger.y * h);
      // The id is freed only after its Up was sent, since the lookup above needs it until then.
      if (phase == PointerPhase::Up) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats the key-down event while a key is held; only the real press and release count.
      if (e.key.repeat == 0) key(e.key.keysym.sym, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      if (InputField* field = engine_.pointers().focusedInputField()) field->typeText(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // An added event carries a device index but a removed one carries an instance id, so the map
      // is keyed by the instance id.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // The controllers share these values. An unplugged stick sends no return to centre, so
        // without the reset its axis would stay held.
        for (float& a : axes_)
          a = 0.0f;
        controllerAxis();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = gamepadButtonName(e.cbutton.button)) {
        engine_.input().setKey(name, e.type == SDL_CONTROLLERBUTTONDOWN);
        if (listener_) listener_->key(name, e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
        // SDL's range is -32768 to 32767, so full left comes out a hair below -1.
        axes_[e.caxis.axis] = static_cast<float>(e.caxis.value) / 32767.0f;
        controllerAxis();
      }
      break;
    default:
      break;
  }
}

void SdlInput::syncTextInput() {
  const bool wanted = engine_.pointers().focusedInputField() != nullptr;
  // SDL is called only when the wish changes, so this can be called repeatedly at little cost.
  if (wanted == text_input_) return;
  text_input_ = wanted;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}
