#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/kind_catalogue.hpp"

const std::string& Component::kindName() const {
  static const std::string kUnregistered;
  return kind_ ? kind_->name : kUnregistered;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ && object_->attached_) engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (!object_ || object_->destroyed()) return {};
  return engine().routines().start(this, std::move(routine));
}

void Component::stopAllRoutines() {
  if (object_) engine().routines().stopOwnedBy(this);
}

// The base hooks only run for components that do not override them: they take the component off
// the engine's lists, so idle components cost nothing from the next frame on.
void Component::update() {
  wants_update_ = false;
  if (engine_) engine_->leaveUpdates(*this);
}
void Component::fixedUpdate() {
  wants_fixed_ = false;
  if (engine_) engine_->leaveFixedSteps(*this);
}
