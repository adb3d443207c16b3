#pragma once
// One state of a finite-state machine: the transitions that leave it and four callback lists
// that its owner fills. T is the enumeration of transitions, E the enumeration of state ids.
#include <string>
#include <unordered_map>

#include "game/state_machine/callback_list.hpp"
#include "platform/scene/enum_info.hpp"
#include "platform/util/log.hpp"

namespace game_core {

template <class T, class E>
class State {
 public:
  using OnReason = CallbackList::Callback;
  using OnAction = CallbackList::Callback;
  using OnEntering = CallbackList::Callback;
  using OnLeaving = CallbackList::Callback;

  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  E ID() const { return stateID; }

  void AddTransition(T trans, E id) {
    if (trans == nullTransition) {
      Log::error("FSMState ERROR: NullTransition is not allowed for a real transition");
      return;
    }
    if (id == nullStateID) {
      Log::error("FSMState ERROR: NullStateID is not allowed for a real ID");
      return;
    }
    if (map.contains(trans)) {
      // The transition's name runs straight into the last sentence; tools match this text.
      Log::error("FSMState ERROR: State " + enumName(stateID) + " already has transition " +
                 enumName(trans) + "Impossible to assign to another state");
      return;
    }
    map.emplace(trans, id);
  }

  void DeleteTransition(T trans) {
    if (trans == nullTransition) {
      Log::error("FSMState ERROR: NullTransition is not allowed");
      return;
    }
    if (map.erase(trans) > 0) return;
    Log::error("FSMState ERROR: Transition " + enumName(trans) + " passed to " + enumName(stateID) +
               " was not on the state's transition list");
  }

  // The target of `trans`, or nullStateID when this state has no such transition.
  E GetOutputState(T trans) const {
    auto it = map.find(trans);
    return it == map.end() ? nullStateID : it->second;
  }

  // Called by the machine just after this state became current.
  virtual void DoBeforeEntering() { onEntering.invoke(); }
  // Called by the machine while this state is still current, just before it changes.
  virtual void DoBeforeLeaving() { onLeaving.invoke(); }
  // Called by the owner once per frame, before Act; decides on transitions.
  virtual void Reason() { onReason.invoke(); }
  // Called by the owner once per frame, after Reason; the state's per-frame work.
  virtual void Act() { onAction.invoke(); }

  CallbackId addOnReason(OnReason callback) { return onReason.add(std::move(callback)); }
  CallbackId addOnAction(OnAction callback) { return onAction.add(std::move(callback)); }
  CallbackId addOnEntering(OnEntering callback) { return onEntering.add(std::move(callback)); }
  CallbackId addOnLeaving(OnLeaving callback) { return onLeaving.add(std::move(callback)); }
  bool removeOnReason(CallbackId id) { return onReason.remove(id); }
  bool removeOnAction(CallbackId id) { return onAction.remove(id); }
  bool removeOnEntering(CallbackId id) { return onEntering.remove(id); }
  bool removeOnLeaving(CallbackId id) { return onLeaving.remove(id); }

 protected:
  State() = default;

  std::unordered_map<T, E> map;
  E stateID{};

 public:
  T nullTransition{};
  E nullStateID{};

 private:
  CallbackList onReason;
  CallbackList onAction;
  CallbackList onEntering;
  CallbackList onLeaving;
};

}  // namespace game_core
