/*
 * Ends the run on request, or hides its own object in builds that cannot end themselves.
 */
#include "game/menus/quit_game_behaviour.hpp"

#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/util/log.hpp"

void quitGameBehaviour::onEnable() {
  if (!kCanQuit) gameObject().setActive(false);
}

void quitGameBehaviour::quit() {
  // Hiding the object does not stop a direct call, so the check is repeated.
  if (!kCanQuit) return;
  Log::info("Quit from the menu");
  engine().requestQuit();
}

void register_quit_game(ComponentRegistry& registry) {
  registry.kind<quitGameBehaviour>("quitGameBehaviour").operation("quit", &quitGameBehaviour::quit);
}
