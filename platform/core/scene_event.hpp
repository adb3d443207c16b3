#pragma once
// A list of no-argument listeners set by scene data (or code). Invoking calls each in order.
// Listeners that invoke events that invoke events... are cut at kMaxInvokeDepth with one error
// line (a click that clicks itself, two events calling each other), and the game goes on.
#include <functional>
#include <utility>
#include <vector>

class SceneEvent {
 public:
  using Listener = std::function<void()>;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  static constexpr int kMaxInvokeDepth = 64;

  // Iterates over a copy so that a listener may add listeners without invalidating the walk.
  void Invoke() const;
  void operator()() const { Invoke(); }

 private:
  std::vector<Listener> listeners_;
};
