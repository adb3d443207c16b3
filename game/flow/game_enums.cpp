/*
 * Hands the registry the text name of each transition and state id. Text and enumerator are paired
 * by hand, so a name such as "OnReady" resolves to whatever value the header gives T::OnReady, and
 * the order of the entries carries no number.
 */
#include "game/flow/game_enums.hpp"

#include "platform/scene/registry.hpp"

void register_flow_enums(ComponentRegistry& registry) {
  using T = GameTransitions;
  // Nothing derives this list from the enumeration: a member added to the header needs its own
  // entry here. The spelling matters too, since transitions can be fired by exact member name.
  registry.enumeration<T>("GameTransitions", {{"NullTransition", T::NullTransition},
                                              {"OnInitialized", T::OnInitialized},
                                              {"OnReady", T::OnReady},
                                              {"OnCountDown", T::OnCountDown},
                                              {"OnStartGame", T::OnStartGame},
                                              {"OnIdleGame", T::OnIdleGame},
                                              {"OnPauseGame", T::OnPauseGame},
                                              {"OnQuitGame", T::OnQuitGame},
                                              {"OnGameOver", T::OnGameOver},
                                              {"OnResetGame", T::OnResetGame},
                                              {"OnPlayerWin", T::OnPlayerWin},
                                              {"OnPlayerLose", T::OnPlayerLose}});
  using S = GameStates;
  // Holds quit as well, though no state is registered under it, so that the id still has a name as
  // a transition's target.
  registry.enumeration<S>("GameStates", {{"NullStateID", S::NullStateID},
                                         {"init", S::init},
                                         {"ready", S::ready},
                                         {"countdown", S::countdown},
                                         {"start", S::start},
                                         {"idle", S::idle},
                                         {"pause", S::pause},
                                         {"gameOver", S::gameOver},
                                         {"quit", S::quit},
                                         {"win", S::win},
                                         {"lose", S::lose}});
}
