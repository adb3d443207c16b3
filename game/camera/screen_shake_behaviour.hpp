#pragma once
// Shakes a camera for a while: each frame it jumps to a random point around where it stood,
// and when the budget is used up it goes back there.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/util/math.hpp"

namespace game_core {

class ScreenShakeBehaviour : public Component {
 public:
  Ref<GameObject> camTransform;  // the main camera's object when the scene leaves it empty
  bool onEnableShake = true;
  float shake = 0.0f;  // budget; runs down by decreaseFactor per second of scaled time
  float shakeAmount = 0.7f;
  float decreaseFactor = 1.0f;
  Vec3 _initialPosition;
  bool _semaphore = false;  // true while no shake runs

  // Starts a shake unless one is running.
  void OnShake();
  // One shake across frames; started by OnShake only.
  Routine Shake();

  void awake() override;
  void onEnable() override;
};

}  // namespace game_core
