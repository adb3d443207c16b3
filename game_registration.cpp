// Registers every game component kind with the scene registry. Each module exposes one
// register_<module>() next to its components; this list is the one place that calls them.
#include "game_registration.hpp"

#include "assists/assists_registration.hpp"
#include "camera/camera_registration.hpp"
#include "options/options_registration.hpp"
#include "flow/game_behaviour.hpp"
#include "online/admob_manager.hpp"
#include "online/online_registration.hpp"
#include "parking/parking_registration.hpp"
#include "records/stats_data.hpp"
#include "vehicle/rigid_car_registration.hpp"
#include "vehicle/vehicle_registration.hpp"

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
}
