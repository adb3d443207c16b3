#include "platform/ui/pointer_event_trigger.hpp"

void PointerEventTrigger::addListener(PointerPhase phase, Listener listener) {
  if (listener) entries_.push_back({phase, std::move(listener)});
}

void PointerEventTrigger::removeAllListeners() {
  entries_.clear();
}

void PointerEventTrigger::deliver(PointerPhase phase, const PointerEventData& data) {
  // A listener may register further listeners; those run from the next event on.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (entries_[i].phase != phase) continue;
    const Listener listener = entries_[i].listener;  // copy: the list may grow under it
    listener(data);
  }
  switch (phase) {
    case PointerPhase::Down:
      onPointerDown.Invoke();
      break;
    case PointerPhase::Drag:
      onDrag.Invoke();
      break;
    case PointerPhase::Up:
      onPointerUp.Invoke();
      break;
  }
}
