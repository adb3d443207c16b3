#pragma once
// Audio sources' logical state, advanced each frame, and the global listener volume.
class Engine;

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  float listenerVolume() const { return listener_volume_; }
  void setListenerVolume(float v) { listener_volume_ = v; }
  // Engine only: advances playing sources by the unscaled frame time.
  void update(float unscaledDelta);

 private:
  Engine& engine_;
  float listener_volume_ = 1.0f;
};
