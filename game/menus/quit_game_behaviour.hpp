#pragma once
// The menu's way out of the game. quit() ends the run at the end of the frame. Where a game
// cannot end itself (a page in a browser) the object it sits on hides when enabled, so no
// button offers what cannot be done.
#include "platform/core/component.hpp"

class ComponentRegistry;

class quitGameBehaviour : public Component {
 public:
  // Whether this build can end its own process.
  static constexpr bool kCanQuit =
#ifdef __EMSCRIPTEN__
      false;
#else
      true;
#endif

  void onEnable() override;
  void quit();
};

void register_quit_game(ComponentRegistry& registry);
