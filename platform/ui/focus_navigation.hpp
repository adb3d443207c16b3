#pragma once
// Keyboard and gamepad use of a screen's buttons. The candidates are the navigable buttons that
// a press at their centre would reach (nothing covers them) and whose centre is on the screen.
// Arrows (and the gamepad's pad) move the focus to the nearest candidate in that direction, Tab
// to the next in reading order (Shift+Tab back); Enter or gamepad A press the focused button,
// or the first candidate when nothing has the focus yet; Escape or gamepad B press the screen's
// way back ("backButton"), or pause and resume a level ("resumeButton", "pauseButton"); the
// shoulders (and Page Up/Down) press "stepLeftButton" / "stepRightButton". Presses go through
// the pointer system, exactly as a tap on the button would. The focus is shown once a key has
// moved it, and hidden again by a pointer press.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Engine;
class GameObject;

class Button;

class FocusNavigation : public EngineSystem {
 public:
  // Pointer id of the presses it makes, clear of the mouse, the fingers and the key controls.
  static constexpr int kPointerId = 1010;

  explicit FocusNavigation(Engine& engine) : engine_(engine) {}
  // The engine's navigation when installed, else null.
  static FocusNavigation* of(Engine& engine);

  GameObject* focused() const { return focused_.get(); }
  // Whether the focus is drawn (it has been moved by a key since the last pointer press).
  bool shown() const { return shown_ && focused_; }
  // Moves the focus, shown or not yet (a screen's first choice waits for a key); null clears it.
  void focus(GameObject* button, bool show = true);

  // The buttons the focus can go to now, in reading order (top to bottom, left to right).
  std::vector<GameObject*> candidates() const;

  unsigned hooks() const override { return kFrameEnd; }
  void frameEnd() override;

 private:
  // Buttons a press at their centre reaches, on the screen, in reading order.
  std::vector<GameObject*> reachable(bool navigableOnly) const;
  // Whether a press at the button's centre, which lies on the screen, reaches it.
  bool reaches(const Button& button, bool navigableOnly, Vec2& centre) const;
  // Whether the object is one of candidates(), without working out all of them.
  bool isCandidate(const GameObject& object) const;
  void move(Vec2 direction);
  void cycle(int by);
  void pressFocused();
  bool pressNamed(std::string_view name);
  void press(const GameObject& button);

  Engine& engine_;
  Ref<GameObject> focused_;
  bool shown_ = false;
};

// Installs keyboard and gamepad navigation on an engine (window and headless runs alike).
void installFocusNavigation(Engine& engine);
