#include "platform/core/scene_event.hpp"

#include <string>

#include "platform/util/log.hpp"

namespace {
// Events are invoked on the thread of their engine, and a thread runs one engine at a time
// (Engine::current), so the depth of the chain running is the thread's.
thread_local int depth = 0;
// Set once a chain is cut: everything still inside that chain returns at once, so that an event
// with several listeners cannot multiply the work on its way back.
thread_local bool cutting = false;

struct DepthScope {
  DepthScope() { ++depth; }
  ~DepthScope() {
    if (--depth == 0) cutting = false;
  }
};
}  // namespace

void SceneEvent::Invoke() const {
  if (listeners_.empty() || cutting) return;
  if (depth >= kMaxInvokeDepth) {
    cutting = true;
    Log::error("event chain cut: events invoked events " + std::to_string(kMaxInvokeDepth) +
               " deep (do listeners call each other in a loop?)");
    return;
  }
  DepthScope scope;
  const auto snapshot = listeners_;
  for (const auto& listener : snapshot)
    listener();
}
