/*
 * Moves an object round a loop by keeping one distance along it: awake() builds the loop and
 * places the object, update() advances the distance and places it again.
 */
#include "game/parking/path_driver_behaviour.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

void pathDriverBehaviour::awake() {
  loop_ = RoundedLoop(points, cornerRadius);
  _distance = startDistance;
  place();
}

void pathDriverBehaviour::update() {
  // A loop of no length would make fmod divide by zero and give NaN.
  if (loop_.length() <= 0.0f) return;
  _distance = std::fmod(_distance + speed * engine().clock().deltaTime(), loop_.length());
  // fmod keeps the sign: on a 20 metre loop, -1 becomes 19.
  if (_distance < 0.0f) _distance += loop_.length();
  place();
}

void pathDriverBehaviour::place() {
  const LoopPose pose = loop_.pose(_distance);
  // Driving backwards, the body still faces the way it goes.
  const float heading = pose.headingDegrees + (speed < 0.0f ? 180.0f : 0.0f);
  Transform& t = transform();
  t.setPosition({pose.position.x, pose.position.y, t.position().z});
  t.setRotation(heading);
}
