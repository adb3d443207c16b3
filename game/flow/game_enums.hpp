#pragma once
// The transitions and state ids of a level's flow. The values are part of the scene data
// (triggerTransition takes them as numbers) and must not change.
#include <cstdint>

class ComponentRegistry;

enum class GameTransitions : std::int32_t {
  NullTransition = 0,
  OnInitialized = 1,
  OnReady = 2,
  OnCountDown = 3,  // no state has it: firing it does nothing
  OnStartGame = 4,
  OnIdleGame = 5,
  OnPauseGame = 6,
  OnQuitGame = 7,
  OnGameOver = 8,
  OnResetGame = 9,
  OnPlayerWin = 10,
  OnPlayerLose = 11,
};

enum class GameStates : std::int32_t {
  NullStateID = 0,
  init = 1,
  ready = 2,
  countdown = 3,
  start = 4,
  idle = 5,
  pause = 6,
  gameOver = 7,
  quit = 8,  // a target only: no state with this id is ever registered
  win = 9,
  lose = 10,
};

// Gives both enumerations their member names (scene data, log messages, traces).
void register_flow_enums(ComponentRegistry& registry);
