#pragma once
// A finite-state machine over states of game_core::State. It never runs on its own: the owner
// calls Reason() and Act() of CurrentState() once per frame and PerformTransition() when
// something happens, also from inside the states' callbacks.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/state_machine/state.hpp"
#include "platform/scene/enum_info.hpp"
#include "platform/util/log.hpp"

namespace game_core {

template <class T, class E>
class FSMSys {
 public:
  using StateType = State<T, E>;

  E CurrentStateID() const { return currentStateID; }
  // Null until the first AddState.
  StateType* CurrentState() const { return currentState.get(); }

  // The first state added becomes the current one, without running its entering callbacks.
  void AddState(std::shared_ptr<StateType> s) {
    if (!s) {
      Log::error("FSM ERROR: Null reference is not allowed");
      return;
    }
    if (states.empty()) {
      states.push_back(s);
      currentState = s;
      currentStateID = s->ID();
      return;
    }
    for (const auto& state : states) {
      if (state->ID() == s->ID()) {
        Log::error("FSM ERROR: Impossible to add state " + enumName(s->ID()) +
                   " because state has already been added");
        return;
      }
    }
    states.push_back(std::move(s));
  }

  // Removes the state from the list; a current state stays current.
  void DeleteState(E id) {
    if (id == nullStateID) {
      Log::error("FSM ERROR: NullStateID is not allowed for a real state");
      return;
    }
    auto it = std::find_if(states.begin(), states.end(),
                           [id](const auto& state) { return state->ID() == id; });
    if (it != states.end()) {
      states.erase(it);
      return;
    }
    Log::error("FSM ERROR: Impossible to delete state " + enumName(id) +
               ". It was not on the list of states");
  }

  // Silent when the transition does not apply. A target without a registered state only
  // changes CurrentStateID: the old state keeps running and no callbacks run.
  void PerformTransition(T trans) {
    if (trans == nullTransition || !currentState) return;
    const E target = currentState->GetOutputState(trans);
    if (target == nullStateID) return;
    currentStateID = target;

    std::shared_ptr<StateType> next;
    for (const auto& state : states) {
      if (state->ID() == currentStateID) {
        next = state;
        break;
      }
    }
    if (!next) return;
    // Both states are held here so that a callback deleting one cannot free it mid-call.
    const std::shared_ptr<StateType> previous = currentState;
    previous->DoBeforeLeaving();
    currentState = next;
    // Entering runs after the switch, so an entering callback may transition again from here.
    next->DoBeforeEntering();
  }

 private:
  std::vector<std::shared_ptr<StateType>> states;
  E currentStateID{};
  std::shared_ptr<StateType> currentState;

 public:
  E nullStateID{};
  T nullTransition{};
};

}  // namespace game_core
