/*
 * Carries the player's stored display options over to the window. The cap is set once at
 * installation; after that a system looks at the end of each frame whether the GameOptions version
 * has moved on from the last one it applied, so the window is touched only after an option was
 * written.
 */
#include "app/runners/window_options.hpp"

#include <memory>

#include "backends/sdl/sdl_front_end.hpp"
#include "game/options/game_options.hpp"
#include "platform/core/engine.hpp"

namespace {

// Turns the display-rate option into 0, the window's value for it; other options pass through
// unchanged.
int capFor(int option) {
  return option == GameOptions::kDisplayRate ? 0 : option;
}

class WindowOptionsSystem : public EngineSystem {
 public:
  WindowOptionsSystem(Engine& engine, SdlWindow& window, std::optional<int> fixedCap)
      : engine_(engine), window_(window), fixed_cap_(fixedCap), seen_(GameOptions::version()) {}

  unsigned hooks() const override { return kFrameEnd; }
  void frameEnd() override {
    // Changed in a level's pause panel: applied once the level runs again, as in the level.
    if (seen_ == GameOptions::version() || engine_.clock().timeScale() <= 0.0f) return;
    // Updated only when the options are applied, so a change made while time stands still stays
    // pending.
    seen_ = GameOptions::version();
    if (!fixed_cap_) window_.setFrameCap(storedFrameCap());
    window_.setFullscreen(GameOptions::fullscreen());
  }

 private:
  Engine& engine_;
  SdlWindow& window_;
  std::optional<int> fixed_cap_;
  unsigned seen_;
};

}  // namespace

int storedFrameCap() {
  return capFor(GameOptions::frameCap());
}

bool storedFullscreen() {
  return GameOptions::fullscreen();
}

void installWindowOptions(Engine& engine, SdlWindow& window, std::optional<int> fixedCap) {
  window.setFrameCap(fixedCap ? *fixedCap : storedFrameCap());
  engine.addSystem(std::make_shared<WindowOptionsSystem>(engine, window, fixedCap));
}
