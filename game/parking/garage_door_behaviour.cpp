#include "game/parking/garage_door_behaviour.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

void garageDoorBehaviour::start() {
  if (_placed) return;
  _shutPosition = transform().position();
  _placed = true;
}

void garageDoorBehaviour::openDoor() {
  if (isOpen()) return;
  start();  // a press before the first frame still slides from where the door was put
  _opening = true;
  onDoorOpening.Invoke();
}

void garageDoorBehaviour::update() {
  if (!_opening && _progress <= 0.0f && car && openDistance > 0.0f) {
    const Vec3 d = car->transform().position() - transform().position();
    if (d.x * d.x + d.y * d.y <= openDistance * openDistance) openDoor();
  }
  if (!_opening) return;
  const float dt = engine().clock().deltaTime();
  // Without a positive opening time the door is open at once.
  _progress = openingTime > 0.0f ? mathf::clamp(_progress + dt / openingTime, 0.0f, 1.0f) : 1.0f;
  placeAt(_progress);
  if (_progress >= 1.0f) {
    _opening = false;
    onDoorOpened.Invoke();
  }
}

void garageDoorBehaviour::placeAt(float progress) {
  const Vec3 along = transform().right() * (slideDistance * progress);
  transform().setPosition(_shutPosition + along);
}
