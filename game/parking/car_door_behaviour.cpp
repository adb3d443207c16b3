/*
 * Swings a door in answer to clicks. onClicked() flips open; opening only starts the movement,
 * which openDoor() carries on at each update, while closing turns the door back within the click
 * itself. Closing also clears _isOpening, so a swing cut short does not raise onDoorOpened.
 */
#include "game/parking/car_door_behaviour.hpp"

#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/util/random.hpp"

float carDoorBehaviour::angleFromParent() const {
  const Transform* parent = transform().parent();
  const Vec3 parentUp = parent ? parent->up() : Vec3(0.0f, 1.0f, 0.0f);
  return Vec3::angle(transform().up(), parentUp);
}

void carDoorBehaviour::onClicked() {
  const bool wasOpen = open;
  open = !open;
  if (wasOpen) {
    _crono = 0.0f;
    _isOpening = false;
    const float a = angleFromParent();
    // The measured angle has no sign, so maxDoorDegrees supplies it: with a limit of -45 and a
    // door 30 degrees out, the door turns by +30.
    transform().setRotation(transform().eulerAngles().z - a * mathf::sign(maxDoorDegrees));
    playSoundEffect(closeSFX);
  } else {
    _isOpening = true;
    playSoundEffect(openSFX);
  }
}

void carDoorBehaviour::openDoor() {
  if (!_isOpening) return;
  const float dt = engine().clock().deltaTime();
  _crono = mathf::clamp(_crono + dt, 0.0f, 1.0f);
  const float a = angleFromParent();  // before this frame's turn
  // Without a positive opening time the door swings the whole way at once.
  const float step = openingTime > 0.0f ? maxDoorDegrees / openingTime * dt : maxDoorDegrees;
  // At the defaults, 45 degrees over 0.5 s, a frame of 0.02 s turns the door by 1.8 degrees.
  transform().rotate(step);
  if (_crono >= openingTime || std::fabs(a) >= std::fabs(maxDoorDegrees)) {
    _isOpening = false;
    _crono = 0.0f;
    onDoorOpened.Invoke();
  }
}

void carDoorBehaviour::playSoundEffect(const AudioClip& clip) {
  if (clip.empty()) return;
  if (!_aSource) _aSource = getComponent<AudioSource>();
  AudioSource* source = _aSource.get();
  if (!source) return;
  source->clip = clip;
  source->pitch = Random::range(lowPitchRange, highPitchRange);
  source->play();
}

void carDoorBehaviour::onTriggerEnter2D(const Contact2D& contact) {
  if (contact.otherCollider->gameObject().compareTag("enemy_car")) onDoorCollisionEnter.Invoke();
}
