// Registers every game component kind with the scene registry. Each module exposes one
// register_<module>() next to its components; this list is the one place that calls them.
#include "game/game_registration.hpp"

#include "game/assists/assists_registration.hpp"
#include "game/camera/camera_registration.hpp"
#include "game/flow/game_behaviour.hpp"
#include "game/menus/menus_registration.hpp"
#include "game/online/admob_manager.hpp"
#include "game/online/online_registration.hpp"
#include "game/options/options_registration.hpp"
#include "game/parking/parking_registration.hpp"
#include "game/records/stats_data.hpp"
#include "game/vehicle/rigid_car_registration.hpp"
#include "game/vehicle/vehicle_registration.hpp"

void registerGameComponents(ComponentRegistry& registry) {
  register_flow(registry);
  register_admob(registry);
  register_online(registry);
  register_vehicle(registry);
  register_rigid_car(registry);
  register_records(registry);
  register_parking(registry);
  register_camera(registry);
  register_assists(registry);
  register_options(registry);
  register_menus(registry);
}
