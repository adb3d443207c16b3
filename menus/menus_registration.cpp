/*
 * Passes one registry to the registration function of each menu component in turn, so that a
 * single call makes all these kinds known. A further menu kind needs its own include and its own
 * call in this list.
 */
#include "menus/menus_registration.hpp"

#include "menus/carousel_behaviour.hpp"
#include "menus/carousel_focus_behaviour.hpp"
#include "menus/fade_panel_behaviour.hpp"
#include "menus/level_manager.hpp"
#include "menus/load_scene.hpp"
#include "menus/loading_progress_behaviour.hpp"
#include "menus/music_behaviour.hpp"
#include "menus/select_button_behaviour.hpp"
#include "menus/sound_buttons.hpp"
#include "menus/ui_grid_layout.hpp"

void register_menus(ComponentRegistry& registry) {
  register_level_manager(registry);
  register_load_scene(registry);
  register_fade_panel(registry);
  register_select_button(registry);
  register_carousel(registry);
  register_carousel_focus(registry);
  register_music(registry);
  register_sound_buttons(registry);
  register_loading_progress(registry);
  register_ui_grid_layout(registry);
}
