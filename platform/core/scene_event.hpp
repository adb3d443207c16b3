#pragma once
// A list of no-argument listeners set by scene data (or code). Invoking calls each in order.
#include <functional>
#include <utility>
#include <vector>

class SceneEvent {
 public:
  using Listener = std::function<void()>;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Iterates over a copy so that a listener may add listeners without invalidating the walk.
  void Invoke() const {
    if (listeners_.empty()) return;
    const auto snapshot = listeners_;
    for (const auto& listener : snapshot)
      listener();
  }
  void operator()() const { Invoke(); }

 private:
  std::vector<Listener> listeners_;
};
