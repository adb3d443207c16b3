#pragma once
// Runs one level: a state machine over GameTransitions and GameStates that waits for the ready
// control, counts down, starts play, measures the optional time limit, pauses and resumes the
// whole game (time scale and audio) and ends in a win, a loss and the game over. Each stage
// invokes a scene event; everything that moves the level along reaches this component through
// scene wiring of its entry points.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "game/flow/game_enums.hpp"
#include "game/state_machine/fsm_sys.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"

class AudioSource;
class ComponentRegistry;
class Image;
class TextLabel;

class gameBehaviour : public Component {
 public:
  using Machine = game_core::FSMSys<GameTransitions, GameStates>;
  using GameState = game_core::State<GameTransitions, GameStates>;

  // The nine states differ only in their id; their behaviour is the callbacks added by initFSM.
  template <GameStates Id>
  class FlowState : public GameState {
   public:
    FlowState() { stateID = Id; }
  };
  using InitState = FlowState<GameStates::init>;
  using readyState = FlowState<GameStates::ready>;
  using countDownState = FlowState<GameStates::countdown>;
  using StartState = FlowState<GameStates::start>;
  using IdleState = FlowState<GameStates::idle>;
  using GameOverState = FlowState<GameStates::gameOver>;
  using WinState = FlowState<GameStates::win>;
  using LoseState = FlowState<GameStates::lose>;
  using PausedState = FlowState<GameStates::pause>;

  SceneEvent eventOnGameInitialized;
  SceneEvent eventOnCountDownEnter;
  SceneEvent eventOnCountDownEnd;
  SceneEvent eventOnGameStart;
  SceneEvent eventOnPlayerWin;
  SceneEvent eventOnPlayerLose;
  SceneEvent eventOnGameOver;
  float countDownDuration = 3.0f;
  float gameOverDuration = 10.0f;
  Ref<TextLabel> countDownText;
  Ref<TextLabel> rewardText;   // carried for the scene only
  Ref<TextLabel> penaltyText;  // carried for the scene only
  Ref<TextLabel> timerText;
  bool timeOutMission = false;
  float timeOutMissionDuration = 0.0f;
  float reward = 10000.0f;  // carried for the scene only
  float penalty = 7500.0f;  // carried for the scene only
  int adssayac = 0;

  // -- platform hooks -------------------------------------------------------------------------
  // Shows the pedals and builds a fresh machine in init (a re-enable starts the flow over).
  void onEnable() override;
  // The advertisement decision, once per component.
  void start() override;
  // Reason, then Act of the state current after Reason.
  void update() override;

  // -- entry points for scene data ------------------------------------------------------------
  void onReadyButtonPressed();
  void SetTransition(GameTransitions t);
  // By exact member name; any other text fires nothing and logs an error.
  void triggerTransition(const std::string& t);
  void triggerTransition(int t);
  // Restores the time scale saved by the pause (0 outside a pause).
  void onQuitRestablishTimeScale();
  void pauseAllAudioSources();
  void playAllAudioSources();
  void initCarControls();
  void initFSM();

  // -- the states' callbacks ------------------------------------------------------------------
  void onInitGameStay();
  void onInitGameExit();
  void onCountDownEnter();
  void onCountDownReason();
  void onCountDownStay();
  void onCountDownExit();
  void onStartGameEnter();
  void onIdleEnter();
  void onIdleReason();
  void onIdleStay();
  void onGameOverEnter();
  void onPausedEnter();
  void onPausedExit();
  void onPlayerWinEnter();
  void onPlayerWinReason();
  void onPlayerWinStay();
  void onPlayerLoseEnter();
  void onPlayerLoseReason();
  void onPlayerLoseStay();

  // -- read-only views ------------------------------------------------------------------------
  // NullStateID before the first enable.
  GameStates currentStateID() const;
  const Machine* machine() const { return _fsm.get(); }
  float countDownTimer() const { return _countDownTimer; }
  float gameOverTimer() const { return _gameOverTimer; }
  float timeOutMissionTimer() const { return _timeOutMissionTimer; }
  float savedTimeScale() const { return _timeScale; }
  Image* cronoIndicator() const { return _cronoIndicator.get(); }
  // Sources queued by the pause; 0 before the first pause.
  std::size_t queuedAudioSources() const { return allAudioSources ? allAudioSources->size() : 0; }

 private:
  friend void register_flow(ComponentRegistry& registry);

  float deltaTime() const;

  // Shared so that a callback that rebuilds the machine cannot free the one still running.
  std::shared_ptr<Machine> _fsm;
  float _countDownTimer = 0.0f;
  float _gameOverTimer = 0.0f;
  float _timeOutMissionTimer = 0.0f;
  Ref<Image> _cronoIndicator;
  float _timeScale = 0.0f;
  std::optional<std::deque<Ref<AudioSource>>> allAudioSources;
};

void register_flow(ComponentRegistry& registry);
