/*
 * Resolves each control by falling through sources until one fills the slot: the player's engine,
 * forces and steering geometry components, then the ackMotorBehaviour and ackSteerBehaviour ones,
 * then object names. The result is built anew on each call, so wiring that appears later is picked
 * up. Slots may still be null at the end, and callers have to test them.
 */
#include "game/controls/wired_controls.hpp"

#include <vector>

#include "game/vehicle/ack_motor_behaviour.hpp"
#include "game/vehicle/ack_steer_behaviour.hpp"
#include "game/vehicle/ackermann_steering_geometry.hpp"
#include "game/vehicle/basic_gear_behaviour.hpp"
#include "game/vehicle/engine_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "game/vehicle/pedal_behaviour.hpp"
#include "game/vehicle/steering_wheel.hpp"
#include "platform/core/engine.hpp"

namespace {

// The player's component of a kind: on an object tagged "Player" (or under one: the rigid-body
// car's steered wheels are its children), else the first active one.
template <class T>
T* playersComponent(const Engine& engine) {
  // Asked every frame while a key drives: the list keeps its room between calls.
  thread_local std::vector<T*> found;
  // Each T has its own list per thread. Its pointers are meant for this call alone, as components
  // may be destroyed before the next.
  engine.findAllInto(found);
  T* first = nullptr;
  for (T* c : found) {
    // Walks from the component's object up through its parents, so a tag on the car's root counts
    // for a part several levels below.
    for (const GameObject* o = &c->gameObject(); o; o = o->parent())
      if (o->compareTag("Player")) return c;
    if (!first) first = c;
  }
  return first;
}

// An object of the right name without the wanted component counts as not found, which keeps the
// promise WiredControls makes about what its pointers carry.
template <class T>
GameObject* objectWith(Engine& engine, const char* name) {
  GameObject* o = engine.find(name);
  return o && o->getComponent<T>() ? o : nullptr;
}

steeringWheel* wheelNamed(Engine& engine, const char* name) {
  GameObject* o = engine.find(name);
  return o ? o->getComponent<steeringWheel>() : nullptr;
}

}  // namespace

WiredControls findWiredControls(Engine& engine) {
  WiredControls out;
  // Each kind of component is searched for separately, and a component with no pedal wired leaves
  // the slot null for the later sources.
  if (const auto* e = playersComponent<engineBehaviour>(engine); e && e->throttlePedal)
    out.throttle = &e->throttlePedal->gameObject();
  if (const auto* f = playersComponent<forcesBehaviour>(engine); f && f->brakePedal())
    out.brake = &f->brakePedal()->gameObject();
  if (const auto* g = playersComponent<AckermannSteeringGeometry>(engine))
    out.wheel = g->steeringWheelInput();
  // Fills only the gaps for the pedals, so the engine and forces components win when both kinds
  // exist. The gear stick has no earlier source and is taken as it comes.
  if (const auto* m = playersComponent<ackMotorBehaviour>(engine)) {
    if (!out.throttle) out.throttle = m->throttlePedalObject();
    if (!out.brake) out.brake = m->brakePedalObject();
    out.gearStick = m->gearStickObject();
  }
  if (!out.wheel)
    if (const auto* s = playersComponent<ackSteerBehaviour>(engine)) out.wheel = s->wheelInput();

  if (!out.throttle) out.throttle = objectWith<pedalBehaviour>(engine, "throttlePedal");
  if (!out.brake) out.brake = objectWith<pedalBehaviour>(engine, "brakePedal");
  if (!out.wheel) out.wheel = wheelNamed(engine, "steeringWheel");
  if (!out.wheel) out.wheel = wheelNamed(engine, "steerwheel");
  // A wired object that is not a gear stick is dropped here, before the fallback, so that the
  // search below can still supply one.
  if (out.gearStick && !out.gearStick->getComponent<basicGearBehaviour>()) out.gearStick = nullptr;
  if (!out.gearStick) {
    thread_local std::vector<basicGearBehaviour*> sticks;
    engine.findAllInto(sticks);
    // The gear stick's fallback goes by component, not by name, and takes the first one listed.
    if (!sticks.empty()) out.gearStick = &sticks.front()->gameObject();
  }
  return out;
}
