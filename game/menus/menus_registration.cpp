/*
 * Gathers the registration of the menu component kinds into one call on a single registry. Each
 * step passes that registry to a function declared in one of the headers above, and nothing is
 * kept here between calls. A new menu kind needs both its include and its own call in the list.
 */
#include "game/menus/menus_registration.hpp"

#include "game/menus/carousel_arrows_behaviour.hpp"
#include "game/menus/carousel_behaviour.hpp"
#include "game/menus/carousel_focus_behaviour.hpp"
#include "game/menus/fade_panel_behaviour.hpp"
#include "game/menus/keep_clear_behaviour.hpp"
#include "game/menus/level_manager.hpp"
#include "game/menus/load_scene.hpp"
#include "game/menus/loading_progress_behaviour.hpp"
#include "game/menus/music_behaviour.hpp"
#include "game/menus/quit_game_behaviour.hpp"
#include "game/menus/select_button_behaviour.hpp"
#include "game/menus/sound_buttons.hpp"
#include "game/menus/ui_grid_layout.hpp"

void register_menus(ComponentRegistry& registry) {
  register_level_manager(registry);
  register_load_scene(registry);
  register_fade_panel(registry);
  register_select_button(registry);
  register_carousel(registry);
  register_carousel_focus(registry);
  register_carousel_arrows(registry);
  register_music(registry);
  // Adds two kinds, the music toggle and the sound toggle.
  register_sound_buttons(registry);
  register_loading_progress(registry);
  register_ui_grid_layout(registry);
  register_quit_game(registry);
  register_keep_clear(registry);
}
