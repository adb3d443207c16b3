/*
 * Empties the queue of pointer events that push fills.
 */
#include "platform/pointer_system.hpp"

void PointerSystem::dispatch() {
  queued_.clear();
}
