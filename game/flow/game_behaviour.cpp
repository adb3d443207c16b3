/*
 * Drives a level's flow with a state machine whose callbacks live in this class. Enabling builds
 * the machine, and each update lets the current state first decide on a transition (Reason) and
 * then do its work (Act). The usual path is init, ready, countdown, start, idle, then win or lose,
 * and gameOver; pause branches off start and idle and returns to idle. Callbacks and outside
 * callers alike change state through SetTransition, while the events tell the rest of the scene
 * what happened. The timers are plain members that the entering callbacks reset and the staying
 * ones advance.
 */
#include "game/flow/game_behaviour.hpp"

#include <utility>
#include <vector>

#include "game/online/admob_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/format.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"

namespace {
using T = GameTransitions;
using S = GameStates;
using Transitions = std::vector<std::pair<T, S>>;
}  // namespace

// -- hooks ----------------------------------------------------------------------------------------

void gameBehaviour::onEnable() {
  // Each enable builds a new machine, so a behaviour that is disabled and enabled again starts
  // over from init.
  initCarControls();
  initFSM();
}

void gameBehaviour::start() {
  // Overwrites whatever value the scene gave adssayac. A draw of 1, 2, 3 or 5 shows the
  // interstitial; any other value skips it.
  adssayac = Random::range(1, 7);
  Log::info(std::to_string(adssayac));
  if (adssayac == 1 || adssayac == 2 || adssayac == 3 || adssayac == 5)
    AdmobManager::ShowInterstitial();
}

void gameBehaviour::update() {
  // Each step reads _fsm afresh (a callback may have rebuilt it) and holds it while it runs.
  auto fsm = _fsm;
  // CurrentState is read again for Act, so if Reason changed the state, Act already runs for the
  // new one in the same frame.
  if (fsm && fsm->CurrentState()) fsm->CurrentState()->Reason();
  if (fsm != _fsm) fsm = _fsm;
  if (fsm && fsm->CurrentState()) fsm->CurrentState()->Act();
}

// -- entry points -------------------------------------------------------------------------------

void gameBehaviour::onReadyButtonPressed() {
  // Only ready lists OnReady among its transitions, so this is the button that starts the
  // countdown.
  SetTransition(T::OnReady);
}

void gameBehaviour::SetTransition(GameTransitions t) {
  // The local copy keeps the machine alive for the whole transition, even if a callback calls
  // initFSM and replaces _fsm. Before the first enable there is no machine and the request is
  // dropped.
  if (const auto fsm = _fsm) fsm->PerformTransition(t);
}

void gameBehaviour::triggerTransition(const std::string& t) {
  // The name must match a GameTransitions member; an unknown one is logged and changes nothing.
  const auto transition = enumFromName<GameTransitions>(t);
  if (!transition) {
    Log::error("triggerTransition: \"" + t + "\" is not a member of GameTransitions");
    return;
  }
  SetTransition(*transition);
}

void gameBehaviour::triggerTransition(int t) {
  // The number is cast without a range check, so the caller must pass the value of a
  // GameTransitions member.
  SetTransition(static_cast<GameTransitions>(t));
}

void gameBehaviour::onQuitRestablishTimeScale() {
  // Meant for leaving the level while paused: _timeScale holds the saved scale between
  // onPausedEnter and onPausedExit. After the exit it is 0, and a call then would stop the clock.
  engine().clock().setTimeScale(_timeScale);
}

void gameBehaviour::pauseAllAudioSources() {
  const std::vector<AudioSource*> sources = engine().audio().allSources();
  if (!allAudioSources) allAudioSources.emplace();
  for (AudioSource* source : sources) {
    // Sources that are already silent stay out of the queue, so resuming does not start sounds
    // that were not playing before the pause.
    if (!source->isPlaying()) continue;
    source->pause();
    allAudioSources->push_back(source);
  }
}

void gameBehaviour::playAllAudioSources() {
  while (allAudioSources && !allAudioSources->empty()) {
    // Sources resume in the order they were paused. Each leaves the queue before it plays, so the
    // queue ends empty and the next pause starts a fresh one.
    Ref<AudioSource> source = allAudioSources->front();
    allAudioSources->pop_front();
    if (AudioSource* s = source.get()) s->play();  // a source destroyed meanwhile is skipped
  }
}

void gameBehaviour::initCarControls() {
  GameObject* controls = engine().find("car_controls_panel");
  GameObject* pedals = engine().find("panel_pedals");
  GameObject* gearStickAlone = engine().find("panel_gearstick_alone");
  if (controls) {
    // Direct children of the controls panel replace what the search by name found, so the car's
    // own panels win over others of the same name elsewhere. Any panel that is missing is simply
    // skipped below.
    for (std::size_t i = 0; i < controls->childCount(); ++i) {
      GameObject* child = controls->child(i);
      if (child->name() == "panel_gearstick_alone") gearStickAlone = child;
      if (child->name() == "panel_pedals") pedals = child;
    }
  }
  if (pedals) pedals->setActive(true);
  if (gearStickAlone) gearStickAlone->setActive(false);
}

void gameBehaviour::initFSM() {
  // The machine is built in a local and stored in _fsm only when complete, so nobody can reach a
  // half-filled one through the member.
  auto fsm = std::make_shared<Machine>();
  fsm->nullStateID = S::NullStateID;
  fsm->nullTransition = T::NullTransition;

  // Gives a state the machine's null values before its transitions are added. Returning the base
  // pointer gives all nine states one type, which the braced list in the loop at the end needs.
  const auto prepare = [&fsm](std::shared_ptr<GameState> state, const Transitions& transitions) {
    state->nullStateID = fsm->nullStateID;
    state->nullTransition = fsm->nullTransition;
    for (const auto& [transition, target] : transitions)
      state->AddTransition(transition, target);
    return state;
  };

  // Transitions in the order of the level's flow table; callbacks one per list at most.
  auto init =
      prepare(std::make_shared<InitState>(),
              {{T::OnResetGame, S::init}, {T::OnInitialized, S::ready}, {T::OnQuitGame, S::quit}});
  // The callbacks capture this, so the machine must not be run once the behaviour is gone.
  init->addOnAction([this] { onInitGameStay(); });
  init->addOnLeaving([this] { onInitGameExit(); });

  // ready has no callbacks and waits until something raises OnReady or OnResetGame.
  auto ready = prepare(std::make_shared<readyState>(),
                       {{T::OnResetGame, S::init}, {T::OnReady, S::countdown}});

  auto countdown = prepare(std::make_shared<countDownState>(),
                           {{T::OnStartGame, S::start}, {T::OnResetGame, S::init}});
  countdown->addOnEntering([this] { onCountDownEnter(); });
  countdown->addOnReason([this] { onCountDownReason(); });
  countdown->addOnAction([this] { onCountDownStay(); });
  countdown->addOnLeaving([this] { onCountDownExit(); });

  // start can lead to lose, pause or gameOver by itself, but its entering callback normally moves
  // on to idle at once.
  auto start = prepare(std::make_shared<StartState>(), {{T::OnResetGame, S::init},
                                                        {T::OnPauseGame, S::pause},
                                                        {T::OnQuitGame, S::quit},
                                                        {T::OnIdleGame, S::idle},
                                                        {T::OnPlayerLose, S::lose},
                                                        {T::OnGameOver, S::gameOver}});
  start->addOnEntering([this] { onStartGameEnter(); });

  // The driving itself happens in idle, the only state that leads to win. Nothing in this class
  // raises OnPlayerWin; it has to come in through SetTransition or triggerTransition.
  auto idle = prepare(std::make_shared<IdleState>(), {{T::OnResetGame, S::init},
                                                      {T::OnPauseGame, S::pause},
                                                      {T::OnGameOver, S::gameOver},
                                                      {T::OnPlayerLose, S::lose},
                                                      {T::OnQuitGame, S::quit},
                                                      {T::OnPlayerWin, S::win}});
  idle->addOnEntering([this] { onIdleEnter(); });
  idle->addOnReason([this] { onIdleReason(); });
  idle->addOnAction([this] { onIdleStay(); });

  auto gameOver = prepare(std::make_shared<GameOverState>(),
                          {{T::OnResetGame, S::init}, {T::OnQuitGame, S::quit}});
  gameOver->addOnEntering([this] { onGameOverEnter(); });

  // win and lose share the same exits, and both reach gameOver through their own Reason callback
  // once gameOverDuration has passed.
  auto win =
      prepare(std::make_shared<WinState>(),
              {{T::OnResetGame, S::init}, {T::OnQuitGame, S::quit}, {T::OnGameOver, S::gameOver}});
  win->addOnEntering([this] { onPlayerWinEnter(); });
  win->addOnReason([this] { onPlayerWinReason(); });
  win->addOnAction([this] { onPlayerWinStay(); });

  auto lose =
      prepare(std::make_shared<LoseState>(),
              {{T::OnResetGame, S::init}, {T::OnQuitGame, S::quit}, {T::OnGameOver, S::gameOver}});
  lose->addOnEntering([this] { onPlayerLoseEnter(); });
  lose->addOnReason([this] { onPlayerLoseReason(); });
  lose->addOnAction([this] { onPlayerLoseStay(); });

  // pause has no way to win, lose or gameOver; the level must first return to idle.
  auto pause =
      prepare(std::make_shared<PausedState>(),
              {{T::OnResetGame, S::init}, {T::OnIdleGame, S::idle}, {T::OnQuitGame, S::quit}});
  pause->addOnEntering([this] { onPausedEnter(); });
  pause->addOnLeaving([this] { onPausedExit(); });

  // init goes first and so becomes current without its entering callbacks.
  for (const auto& state : {init, start, idle, gameOver, pause, win, ready, countdown, lose})
    fsm->AddState(state);
  // Replaces any earlier machine. An update that is still running holds its own reference, so the
  // old one is not destroyed under it.
  _fsm = std::move(fsm);
}

// -- callbacks ------------------------------------------------------------------------------------

float gameBehaviour::deltaTime() const {
  return engine().clock().deltaTime();
}

void gameBehaviour::onInitGameStay() {
  // Runs from Act, so init lasts until the first update reaches it, and eventOnGameInitialized
  // fires on the way out.
  SetTransition(T::OnInitialized);
}

void gameBehaviour::onInitGameExit() {
  eventOnGameInitialized.Invoke();
}

void gameBehaviour::onCountDownEnter() {
  // Reset before the event, so listeners find the countdown at its beginning.
  _countDownTimer = 0.0f;
  eventOnCountDownEnter.Invoke();
}

void gameBehaviour::onCountDownReason() {
  // Reason comes before Act, so the frame that brings the timer up to the duration still updates
  // the label, and the change follows on the next update.
  if (_countDownTimer >= countDownDuration) SetTransition(T::OnStartGame);
}

void gameBehaviour::onCountDownStay() {
  _countDownTimer += deltaTime();
  // The last half second, which rounds to 0, says what it means: the player may drive.
  if (TextLabel* label = countDownText.get()) {
    // With a duration of 3, 0.4 seconds in leaves 2.6 and shows 3, 0.6 leaves 2.4 and shows 2, and
    // 2.6 leaves 0.4, which rounds to 0. The last frame may overshoot to something like -0.01,
    // hence the test for "-0".
    const std::string left = formatNumber(countDownDuration - _countDownTimer, "0");
    label->setText(left == "0" || left == "-0" ? "Go" : left);
  }
}

void gameBehaviour::onCountDownExit() {
  eventOnCountDownEnd.Invoke();
}

void gameBehaviour::onStartGameEnter() {
  // Listeners hear of the start before idle is requested, so their work is done by the time
  // onIdleEnter runs.
  eventOnGameStart.Invoke();
  SetTransition(T::OnIdleGame);
}

void gameBehaviour::onIdleEnter() {
  _timeOutMissionTimer = 0.0f;
  // A label set by the scene is kept; the search by name only fills an empty reference, and an
  // object without a TextLabel leaves it empty.
  if (!timerText) {
    if (GameObject* found = engine().find("cronoText"))
      timerText = found->getComponent<TextLabel>();
  }
  if (!_cronoIndicator) {
    if (GameObject* found = engine().find("cronoIndicator"))
      _cronoIndicator = found->getComponent<Image>();
  }
}

void gameBehaviour::onIdleReason() {
  // Running out of time counts as a loss. Without timeOutMission, idle has no time limit.
  if (timeOutMission && _timeOutMissionTimer >= timeOutMissionDuration)
    SetTransition(T::OnPlayerLose);
}

void gameBehaviour::onIdleStay() {
  // Without a time limit neither the label nor the indicator is touched.
  if (!timeOutMission) return;
  _timeOutMissionTimer += deltaTime();
  const float remaining = timeOutMissionDuration - _timeOutMissionTimer;
  if (TextLabel* label = timerText.get()) label->setText(formatNumber(remaining, "00.00s"));
  // With 15 of 60 seconds left the indicator is a quarter full. The duration must not be zero, and
  // the remaining time can dip slightly below zero before the next Reason ends the mission.
  if (Image* indicator = _cronoIndicator.get())
    indicator->setFillAmount(remaining / timeOutMissionDuration);
}

void gameBehaviour::onGameOverEnter() {
  eventOnGameOver.Invoke();
}

void gameBehaviour::onPausedEnter() {
  // The scale has to be read before it is set to zero, or the pause would save its own 0 and
  // resuming would leave the clock stopped.
  _timeScale = engine().clock().timeScale();
  engine().clock().setTimeScale(0.0f);
  pauseAllAudioSources();
}

void gameBehaviour::onPausedExit() {
  // Every exit from pause passes here, including a reset or a quit, so the clock and the sounds
  // come back whichever way the pause ends.
  engine().clock().setTimeScale(_timeScale);
  _timeScale = 0.0f;
  playAllAudioSources();
}

void gameBehaviour::onPlayerWinEnter() {
  {
    // The win's records (time, stars, level, the ghost's track) land in one transaction.
    PreferenceStore::Group result(engine().prefs());
    eventOnPlayerWin.Invoke();
  }
  // win and lose share this timer, so each resets it on entering. The reset comes after the group
  // has closed.
  _gameOverTimer = 0.0f;
}

void gameBehaviour::onPlayerWinReason() {
  // With a duration of 1 and frames of 0.25 seconds, four Act calls bring the timer to 1 and the
  // next Reason asks for gameOver.
  if (_gameOverTimer >= gameOverDuration) SetTransition(T::OnGameOver);
}

void gameBehaviour::onPlayerWinStay() {
  _gameOverTimer += deltaTime();
}

void gameBehaviour::onPlayerLoseEnter() {
  // Unlike a win, the listeners here run without a preference group around them.
  eventOnPlayerLose.Invoke();
  _gameOverTimer = 0.0f;
}

void gameBehaviour::onPlayerLoseReason() {
  if (_gameOverTimer >= gameOverDuration) SetTransition(T::OnGameOver);
}

void gameBehaviour::onPlayerLoseStay() {
  _gameOverTimer += deltaTime();
}

GameStates gameBehaviour::currentStateID() const {
  // NullStateID stands for having no machine yet, before the first enable.
  return _fsm ? _fsm->CurrentStateID() : S::NullStateID;
}

// -- registration ---------------------------------------------------------------------------------

void register_flow(ComponentRegistry& registry) {
  register_flow_enums(registry);
  using G = gameBehaviour;
  // The paused sources appear only as the queuedAudioSources property, and the state as its enum
  // name. The casts on triggerTransition pick one overload each, since the bare member pointer
  // would be ambiguous; both go in under the same operation name.
  registry.kind<G>("gameBehaviour")
      .field("eventOnGameInitialized", &G::eventOnGameInitialized)
      .field("eventOnCountDownEnter", &G::eventOnCountDownEnter)
      .field("eventOnCountDownEnd", &G::eventOnCountDownEnd)
      .field("eventOnGameStart", &G::eventOnGameStart)
      .field("eventOnPlayerWin", &G::eventOnPlayerWin)
      .field("eventOnPlayerLose", &G::eventOnPlayerLose)
      .field("eventOnGameOver", &G::eventOnGameOver)
      .field("countDownDuration", &G::countDownDuration)
      .field("gameOverDuration", &G::gameOverDuration)
      .field("countDownText", &G::countDownText)
      .field("rewardText", &G::rewardText)
      .field("penaltyText", &G::penaltyText)
      .field("timerText", &G::timerText)
      .field("timeOutMission", &G::timeOutMission)
      .field("timeOutMissionDuration", &G::timeOutMissionDuration)
      .field("reward", &G::reward)
      .field("penalty", &G::penalty)
      .field("adssayac", &G::adssayac)
      .state("_countDownTimer", &G::_countDownTimer)
      .state("_gameOverTimer", &G::_gameOverTimer)
      .state("_timeOutMissionTimer", &G::_timeOutMissionTimer)
      .reference("_cronoIndicator", &G::_cronoIndicator,
                 "the object named \"cronoIndicator\", on entering idle")
      .state("_timeScale", &G::_timeScale)
      .property("currentStateID", [](const G& g) { return enumName(g.currentStateID()); })
      .property("queuedAudioSources", [](const G& g) { return g.queuedAudioSources(); })
      .operation("onReadyButtonPressed", &G::onReadyButtonPressed)
      .operation("SetTransition", &G::SetTransition)
      .operation("triggerTransition",
                 static_cast<void (G::*)(const std::string&)>(&G::triggerTransition))
      .operation("triggerTransition", static_cast<void (G::*)(int)>(&G::triggerTransition))
      .operation("onQuitRestablishTimeScale", &G::onQuitRestablishTimeScale)
      .operation("pauseAllAudioSources", &G::pauseAllAudioSources)
      .operation("playAllAudioSources", &G::playAllAudioSources)
      .operation("initCarControls", &G::initCarControls)
      .operation("initFSM", &G::initFSM);
}
