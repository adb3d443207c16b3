#include "game/camera/screen_shake_behaviour.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/util/random.hpp"

namespace game_core {

void ScreenShakeBehaviour::awake() {
  if (!camTransform) {
    if (Camera* main = Camera::main(engine())) camTransform = &main->gameObject();
  }
  // A camera given by the scene starts free too; otherwise its shake could never run.
  _semaphore = true;
}

void ScreenShakeBehaviour::onEnable() {
  if (onEnableShake && _semaphore) OnShake();
}

void ScreenShakeBehaviour::OnShake() {
  if (!_semaphore) return;
  _semaphore = false;
  startRoutine(Shake());
}

Routine ScreenShakeBehaviour::Shake() {
  float budget = shake;
  if (GameObject* cam = camTransform.get()) _initialPosition = cam->transform().position();
  while (budget > 0.0f) {
    // The camera may go while the shake runs; without one the budget still runs down.
    if (GameObject* cam = camTransform.get())
      cam->transform().setLocalPosition(_initialPosition +
                                        Random::insideUnitSphere() * shakeAmount);
    budget -= engine().clock().deltaTime() * decreaseFactor;
    co_await WaitForFrame{};
  }
  if (GameObject* cam = camTransform.get()) cam->transform().setPosition(_initialPosition);
  _semaphore = !_semaphore;
}

}  // namespace game_core
