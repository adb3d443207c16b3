// The level flow controller, built in code: its states and their timing, the labels and the
// indicator, pause and resume of time and audio, the entry points, the control panels and the
// advertisement decision. The whole flow on the real scene file runs in flow_runner_test.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"
#include "game/flow/game_behaviour.hpp"
#include "game/online/admob_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"

namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: timers reach their durations exactly
// Sixty-four frames of 1/64 s make one second, so a duration in seconds times this is its number
// of frames.
constexpr int kPerSecond = 64;

using S = GameStates;
using T = GameTransitions;

// A small level built in code around one gameBehaviour. Tests drive it by frames and by direct
// calls, then compare the state, the labels and the recorded event names in order.
struct Level {
  explicit Level(bool withLabels = true) {
    engine = std::make_unique<Engine>(gameRegistry());
    // Without the labels, the lookups by name when play begins find nothing, which is how a test
    // checks that missing labels are tolerated.
    if (withLabels) {
      crono = &engine->createObject("cronoText").addComponent<TextLabel>();
      indicator = &engine->createObject("cronoIndicator").addComponent<Image>();
      countdown = &engine->createObject("countDownText").addComponent<TextLabel>();
    }
    game = &engine->createObject("game").addComponent<gameBehaviour>();
    // The countdown label is assigned by hand, while the time label and the indicator are left for
    // the controller to find by name. It is null when the level has no labels.
    game->countDownText = countdown;
    record(game->eventOnGameInitialized, "initialized");
    record(game->eventOnCountDownEnter, "countdown");
    record(game->eventOnCountDownEnd, "countdownEnd");
    record(game->eventOnGameStart, "start");
    record(game->eventOnPlayerWin, "win");
    record(game->eventOnPlayerLose, "lose");
    record(game->eventOnGameOver, "gameOver");
  }

  void record(SceneEvent& event, std::string name) {
    // The listener keeps this Level's address, so a Level has to stay where it was built. The name
    // is captured by value, since the parameter is gone when the event fires.
    event.addListener([this, name] { events.push_back(name); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine->runFrame(kFrame);
  }
  S state() const { return game->currentStateID(); }
  // Runs frames until the state changes; returns how many ran (the last one changed it).
  int framesUntilStateChanges(int limit = 100000) {
    const S from = state();
    for (int n = 1; n <= limit; ++n) {
      engine->runFrame(kFrame);
      if (state() != from) return n;
    }
    // The limit was reached without a change. No expected frame count is negative, so a comparison
    // with this result fails.
    return -1;
  }
  // Through the first frame and the countdown, into idle.
  void play() {
    // The order matters: the ready button is ignored in init, and the first frame is what moves
    // init to ready.
    frames(1);
    game->onReadyButtonPressed();
    // 192 Acts bring the countdown to 3 s and one more frame is needed for Reason to see it, so
    // play is in idle after 193.
    frames(3 * kPerSecond + 1);
    // A failing assert here leaves play() but not the test that called it, so the later checks of
    // that test still run.
    ASSERT_EQ(state(), S::idle);
    // The events of the way into idle are dropped, so a test that calls play() sees just what it
    // causes itself.
    events.clear();
  }

  // Declared before the engine, so it is already capturing when the engine is built and is
  // destroyed after it.
  LogCapture log;
  std::unique_ptr<Engine> engine;
  gameBehaviour* game = nullptr;
  TextLabel* crono = nullptr;
  Image* indicator = nullptr;
  TextLabel* countdown = nullptr;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The ready button is pressed too early on purpose. The press must not be remembered: after the
// first frame the level waits in ready, and five more frames do not move it on or raise the event
// again.
TEST(GameFlow, FirstFrameLeavesInitForReadyOnce) {
  Level l;
  EXPECT_EQ(l.state(), S::init);
  l.game->onReadyButtonPressed();  // still in init: ignored
  EXPECT_EQ(l.state(), S::init);
  l.frames(1);
  EXPECT_EQ(l.state(), S::ready);
  l.frames(5);
  EXPECT_EQ(l.state(), S::ready);
  EXPECT_EQ(l.events, Events{"initialized"});
}

TEST(GameFlow, CountdownShowsWholeSecondsAndStartsPlayOnTheFrameItsReasonSeesTheDuration) {
  Level l;
  l.frames(1);
  l.game->onReadyButtonPressed();
  EXPECT_EQ(l.state(), S::countdown);
  EXPECT_EQ(l.events, (Events{"initialized", "countdown"}));
  l.events.clear();

  std::vector<std::string> shown;
  int frame = 0;
  while (l.state() == S::countdown) {
    l.frames(1);
    ++frame;
    // A text is noted when it differs from the last one, so 192 frames shrink to four entries. The
    // state is tested again because the frame just run may have ended the countdown.
    if (l.state() == S::countdown && (shown.empty() || shown.back() != l.countdown->text))
      shown.push_back(l.countdown->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Go"}));
  // Act reaches 3 s on frame 192; the next frame's Reason sees it.
  EXPECT_EQ(frame, 3 * kPerSecond + 1);
  EXPECT_EQ(l.state(), S::idle);
  EXPECT_EQ(l.events, (Events{"countdownEnd", "start"}));
}

// Durations that are not a whole number of frames: the last Act of the countdown and of the time
// limit overshoots by less than a rounding step, and the labels read "Go" and "00.00s", never
// with a minus.
TEST(GameFlow, LabelsShowNoMinusWhenTheLastFrameOvershoots) {
  // With 1/64 s frames, 3.01 s needs 193 Acts, which reach 3.015625 and overshoot by about 0.006
  // s. The limit of 20.012 s needs 1281 Acts and overshoots by about 0.004 s. Either remainder is
  // slightly negative, and printed with two decimals it could come out as minus zero.
  Level l;
  l.game->countDownDuration = 3.01f;
  l.game->timeOutMission = true;
  l.game->timeOutMissionDuration = 20.012f;
  l.frames(1);
  l.game->onReadyButtonPressed();
  std::vector<std::string> shown;
  while (l.state() == S::countdown || shown.empty()) {
    l.frames(1);
    // The label is also read after the frame that leaves the countdown, so it must still say "Go"
    // at that point.
    if (shown.empty() || shown.back() != l.countdown->text) shown.push_back(l.countdown->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Go"}));
  ASSERT_EQ(l.state(), S::idle);
  std::string last;
  while (l.state() == S::idle) {
    // Taken before the frame runs, so after the loop it holds the text of the last frame that
    // ended in idle.
    last = l.crono->text;
    l.frames(1);
  }
  EXPECT_EQ(l.state(), S::lose);
  EXPECT_EQ(last, "00.00s");
  EXPECT_EQ(l.crono->text, "00.00s");
}

// One call passes through the start state and ends in idle, without a frame in between that could
// show the start state to a caller.
TEST(GameFlow, StartPassesToIdleWithinTheTransition) {
  Level l;
  l.frames(1);
  l.game->onReadyButtonPressed();
  l.frames(3 * kPerSecond);
  // The countdown is over but only the next Reason acts on it; firing it by hand moves at once.
  l.game->SetTransition(T::OnStartGame);
  EXPECT_EQ(l.state(), S::idle);
  EXPECT_EQ(l.game->timeOutMissionTimer(), 0.0f);
}

// The same win is sent in three states and counts in one. In ready and countdown it is dropped
// without a trace, and in idle the first one counts: the second win and the lose after it find a
// state that takes neither.
TEST(GameFlow, WinIsTakenOnlyInIdleAndOnlyOnce) {
  struct Case {
    const char* what;
    int framesAfterReady;  // -1: never pressed ready
    S expected;
  };
  const Case cases[] = {
      {"ready", -1, S::ready},
      {"countdown", 10, S::countdown},
      {"idle", 3 * kPerSecond + 1, S::win},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l;
    l.frames(1);
    // A value of -1 skips the button, so the level is still in ready when the win arrives.
    if (c.framesAfterReady >= 0) {
      l.game->onReadyButtonPressed();
      l.frames(c.framesAfterReady);
    }
    l.game->SetTransition(T::OnPlayerWin);
    EXPECT_EQ(l.state(), c.expected);
    l.game->SetTransition(T::OnPlayerWin);
    l.game->SetTransition(T::OnPlayerLose);
    EXPECT_EQ(l.state(), c.expected);
    EXPECT_EQ(std::count(l.events.begin(), l.events.end(), "win"), c.expected == S::win ? 1 : 0);
  }
}

// The wait is set before play begins. The transition is sent between two frames, so all 128 Acts
// of the 2 s are still to come, and one more frame lets Reason see them: 129.
TEST(GameFlow, WinAndLoseEndInGameOverAfterTheirWait) {
  for (T end : {T::OnPlayerWin, T::OnPlayerLose}) {
    SCOPED_TRACE(enumName(end));
    Level l;
    l.game->gameOverDuration = 2.0f;
    l.play();
    l.game->SetTransition(end);
    EXPECT_EQ(l.game->gameOverTimer(), 0.0f);
    EXPECT_EQ(l.framesUntilStateChanges(), 2 * kPerSecond + 1);
    EXPECT_EQ(l.state(), S::gameOver);
    EXPECT_EQ(l.events, (Events{end == T::OnPlayerWin ? "win" : "lose", "gameOver"}));
    l.game->SetTransition(T::OnPlayerWin);  // gameOver takes neither
    EXPECT_EQ(l.state(), S::gameOver);
  }
}

// The jump skips win and lose and their wait, so "gameOver" is the one event recorded.
TEST(GameFlow, GameOverFromOutsideIsImmediate) {
  Level l;
  l.play();
  l.game->SetTransition(T::OnGameOver);
  EXPECT_EQ(l.state(), S::gameOver);
  EXPECT_EQ(l.events, Events{"gameOver"});
}

// With timeOutMission off, idle neither counts its timer nor writes to the label or the indicator,
// even over a full minute. The values set before play must come through unchanged.
TEST(GameFlow, WithoutTimeLimitIdleNeverTimesOutAndLeavesTheLabelsAlone) {
  Level l;
  l.crono->text = "untouched";
  l.indicator->setFillAmount(0.5f);
  l.play();
  l.frames(60 * kPerSecond);
  EXPECT_EQ(l.state(), S::idle);
  EXPECT_EQ(l.crono->text, "untouched");
  EXPECT_EQ(l.indicator->fillAmount(), 0.5f);
  EXPECT_EQ(l.game->timeOutMissionTimer(), 0.0f);
  // The lookups still happened on entering idle.
  EXPECT_EQ(l.game->timerText.get(), l.crono);
  EXPECT_EQ(l.game->cronoIndicator(), l.indicator);
}

TEST(GameFlow, TimeLimitCountsDownLabelAndIndicatorThenLoses) {
  Level l;
  l.game->timeOutMission = true;
  l.game->timeOutMissionDuration = 20.0f;
  l.play();  // idle's Act already ran once in the frame that entered it
  // One Act has passed: 20 - 1/64 is 19.984, shown as 19.98.
  EXPECT_EQ(l.crono->text, "19.98s");
  EXPECT_FLOAT_EQ(l.indicator->fillAmount(), (20.0f - kFrame) / 20.0f);
  // With the Act already done this makes 640, exactly 10 s, so the label shows 10.00 and the
  // indicator stands at one half.
  l.frames(10 * kPerSecond - 1);
  EXPECT_EQ(l.crono->text, "10.00s");
  EXPECT_FLOAT_EQ(l.indicator->fillAmount(), 0.5f);
  // 1280 Acts reach 20 s; the Reason after the last of them loses.
  EXPECT_EQ(l.framesUntilStateChanges(), 10 * kPerSecond + 1);
  EXPECT_EQ(l.state(), S::lose);
  EXPECT_EQ(l.crono->text, "00.00s");
  EXPECT_EQ(l.indicator->fillAmount(), 0.0f);
  EXPECT_EQ(l.events, Events{"lose"});
}

// The label is created after idle has already looked for it in vain. Going to pause and back
// enters idle anew, which repeats the lookup and sets the timer back to 0, so one Act later the
// label reads 5 - 1/64, or 04.98.
TEST(GameFlow, MissingLabelsAreLookedUpAgainAtTheNextIdle) {
  Level l(false);
  l.game->timeOutMission = true;
  l.game->timeOutMissionDuration = 5.0f;
  l.play();  // nothing to find: nothing written, nothing logged
  EXPECT_FALSE(l.game->timerText);
  EXPECT_TRUE(l.log.errors().empty());
  TextLabel& label = l.engine->createObject("cronoText").addComponent<TextLabel>();
  l.game->SetTransition(T::OnPauseGame);
  l.game->SetTransition(T::OnIdleGame);
  EXPECT_EQ(l.game->timerText.get(), &label);
  l.frames(1);
  EXPECT_EQ(label.text, "04.98s");
}

TEST(GameFlow, PauseStopsEveryTimerAndResumeRestartsTheTimeLimit) {
  Level l;
  l.game->timeOutMission = true;
  l.game->timeOutMissionDuration = 20.0f;
  l.play();
  // A scale other than 1 shows that resuming brings back the saved value and does not simply set
  // 1.
  l.engine->clock().setTimeScale(0.5f);
  l.frames(100);
  const float before = l.game->timeOutMissionTimer();
  ASSERT_GT(before, 0.0f);

  // Pause goes in by name and the resume below by number, so both entry points are used on the
  // way.
  l.game->triggerTransition("OnPauseGame");
  EXPECT_EQ(l.state(), S::pause);
  EXPECT_EQ(l.engine->clock().timeScale(), 0.0f);
  EXPECT_EQ(l.game->savedTimeScale(), 0.5f);
  // These frames run with a time scale of 0. They add nothing to the timer, although at normal
  // speed they would have gone well past the 20 s limit.
  l.frames(50 * kPerSecond);  // long past the limit: nothing moves
  EXPECT_EQ(l.state(), S::pause);
  EXPECT_EQ(l.game->timeOutMissionTimer(), before);

  l.game->triggerTransition(static_cast<int>(T::OnIdleGame));
  EXPECT_EQ(l.state(), S::idle);
  EXPECT_EQ(l.engine->clock().timeScale(), 0.5f);
  // The saved scale is cleared once it has been handed back.
  EXPECT_EQ(l.game->savedTimeScale(), 0.0f);
  EXPECT_EQ(l.game->timeOutMissionTimer(), 0.0f);  // the full limit is available again
}

TEST(GameFlow, PauseHoldsTheCountdownAndTheGameOverWait) {
  Level l;
  l.frames(1);
  l.game->onReadyButtonPressed();
  l.frames(10);
  l.engine->clock().setTimeScale(0.0f);  // a pause as seen from the countdown's side
  l.frames(10 * kPerSecond);
  EXPECT_EQ(l.state(), S::countdown);
  // Ten Acts of 1/64 s add up without rounding, so the timer can be compared exactly. The 640
  // frames at time scale 0 added nothing.
  EXPECT_EQ(l.game->countDownTimer(), 10 * kFrame);
  l.engine->clock().setTimeScale(1.0f);
  // With the 10 frames from before, this is more than the 193 the countdown needs, so the level is
  // in idle and takes the win.
  l.frames(3 * kPerSecond);
  l.game->SetTransition(T::OnPlayerWin);
  l.engine->clock().setTimeScale(0.0f);
  l.frames(20 * kPerSecond);
  EXPECT_EQ(l.state(), S::win);
  EXPECT_EQ(l.game->gameOverTimer(), 0.0f);
}

// Four sources cover the cases: one playing, one paused earlier by someone else, one stopped, and
// one that is destroyed during the pause. Resuming must start the first, leave the second and
// third as they were, and cope with the fourth.
TEST(GameFlow, ResumeReplaysOnlyTheSourcesThatWerePlaying) {
  Level l;
  auto source = [&](const char* name) -> AudioSource& {
    auto& s = l.engine->createObject(name).addComponent<AudioSource>();
    s.loop = true;
    return s;
  };
  AudioSource& playing = source("music");
  AudioSource& paused = source("engine");
  AudioSource& stopped = source("horn");
  AudioSource& goneMeanwhile = source("radio");
  playing.play();
  paused.play();
  paused.pause();
  stopped.play();
  stopped.stop();
  goneMeanwhile.play();
  l.play();

  l.game->SetTransition(T::OnPauseGame);
  EXPECT_TRUE(playing.isPaused());
  EXPECT_TRUE(paused.isPaused());
  EXPECT_FALSE(stopped.isPlaying() || stopped.isPaused());
  // The two that were playing when the pause came, "music" and "radio". The source that was
  // already paused is not queued, which is why it stays paused later.
  EXPECT_EQ(l.game->queuedAudioSources(), 2u);
  // The source is destroyed while it is queued, so the resume must pass over an entry whose object
  // no longer exists.
  l.engine->destroy(goneMeanwhile.gameObject());

  l.game->SetTransition(T::OnIdleGame);
  EXPECT_TRUE(playing.isPlaying());
  EXPECT_TRUE(paused.isPaused());
  EXPECT_FALSE(stopped.isPlaying() || stopped.isPaused());
  EXPECT_EQ(l.game->queuedAudioSources(), 0u);
}

// Pausing and playing are called directly here, without a change of state. The queue grows over
// several pause calls, a from the first and b from the second, and one play call starts both and
// empties it.
TEST(GameFlow, QueuedSourcesStayUntilPlayedAgain) {
  Level l;
  auto& a = l.engine->createObject("a").addComponent<AudioSource>();
  auto& b = l.engine->createObject("b").addComponent<AudioSource>();
  a.loop = b.loop = true;
  EXPECT_EQ(l.game->queuedAudioSources(), 0u);
  a.play();
  l.game->pauseAllAudioSources();
  b.play();
  l.game->pauseAllAudioSources();  // a is paused now and not taken twice
  EXPECT_EQ(l.game->queuedAudioSources(), 2u);
  l.game->playAllAudioSources();
  EXPECT_TRUE(a.isPlaying() && b.isPlaying());
  l.game->playAllAudioSources();  // an empty queue does nothing
  EXPECT_EQ(l.game->queuedAudioSources(), 0u);
}

// Reset leaves the pause by a way other than resume, and the time scale and the music must come
// back all the same, or the new round would stand still. The next frame then takes the level from
// init to ready as at the start.
TEST(GameFlow, ResetFromPauseRestoresTimeAndAudioAndStartsOver) {
  Level l;
  auto& music = l.engine->createObject("music").addComponent<AudioSource>();
  music.loop = true;
  music.play();
  l.play();
  l.game->SetTransition(T::OnPauseGame);
  l.game->SetTransition(T::OnResetGame);
  EXPECT_EQ(l.state(), S::init);
  EXPECT_EQ(l.engine->clock().timeScale(), 1.0f);
  EXPECT_TRUE(music.isPlaying());
  l.frames(1);
  EXPECT_EQ(l.state(), S::ready);
  EXPECT_EQ(l.events, Events{"initialized"});
}

// After quit two answers differ: the controller reports quit, while its machine still runs the
// paused state. Time therefore stays at 0 until onQuitRestablishTimeScale gives back the saved
// 0.75.
TEST(GameFlow, QuitKeepsThePausedStateRunningUntilTheTimeScaleIsRestored) {
  Level l;
  l.play();
  l.engine->clock().setTimeScale(0.75f);
  l.game->SetTransition(T::OnPauseGame);
  l.game->SetTransition(T::OnQuitGame);
  EXPECT_EQ(l.state(), S::quit);
  ASSERT_NE(l.game->machine()->CurrentState(), nullptr);
  EXPECT_EQ(l.game->machine()->CurrentState()->ID(), S::pause);
  EXPECT_EQ(l.engine->clock().timeScale(), 0.0f);  // leaving by quit restores nothing
  l.game->onQuitRestablishTimeScale();
  EXPECT_EQ(l.engine->clock().timeScale(), 0.75f);
  // The paused state's table still applies: resuming goes to idle.
  l.game->SetTransition(T::OnIdleGame);
  EXPECT_EQ(l.state(), S::idle);
}

// Every case starts in idle, where a pause is the change to look for. Names must match exactly,
// and a text that is no transition name logs one error. A number that does not apply, 3 or 42,
// changes nothing and logs nothing, and the same holds for the null transition given by name.
TEST(GameFlow, TriggerTransitionByNameAndByNumber) {
  struct Case {
    const char* what;
    std::function<void(gameBehaviour&)> call;
    S expected;
    bool error;
  };
  const Case cases[] = {
      {"name", [](gameBehaviour& g) { g.triggerTransition("OnPauseGame"); }, S::pause, false},
      {"number 6", [](gameBehaviour& g) { g.triggerTransition(6); }, S::pause, false},
      {"number 3 (OnCountDown)", [](gameBehaviour& g) { g.triggerTransition(3); }, S::idle, false},
      {"out of range", [](gameBehaviour& g) { g.triggerTransition(42); }, S::idle, false},
      {"wrong case", [](gameBehaviour& g) { g.triggerTransition("onPauseGame"); }, S::idle, true},
      {"number as text", [](gameBehaviour& g) { g.triggerTransition("6"); }, S::idle, true},
      {"null by name", [](gameBehaviour& g) { g.triggerTransition("NullTransition"); }, S::idle,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l;
    l.play();
    c.call(*l.game);
    EXPECT_EQ(l.state(), c.expected);
    EXPECT_EQ(l.log.errors().size(), c.error ? 1u : 0u);
  }
}

// Tried in init, ready and countdown. In ready it does not start the countdown either: the ready
// button does that.
TEST(GameFlow, OnCountDownDoesNothingInAnyState) {
  Level l;
  l.game->triggerTransition(3);
  EXPECT_EQ(l.state(), S::init);
  l.frames(1);
  l.game->triggerTransition(3);
  EXPECT_EQ(l.state(), S::ready);
  l.game->onReadyButtonPressed();
  l.game->triggerTransition(3);
  EXPECT_EQ(l.state(), S::countdown);
}

TEST(GameFlow, ReenablingStartsOverWithoutASecondAdDecision) {
  Level l;
  l.play();
  const int drawn = l.game->adssayac;
  // Kept as an address to compare with. It is not dereferenced after the behaviour is enabled
  // again, since the machine has been replaced by then.
  const auto* before = l.game->machine();
  l.game->setEnabled(false);
  l.game->setEnabled(true);
  EXPECT_NE(l.game->machine(), before);
  // Enabling builds a new machine that starts in init, although the level was in idle when it was
  // disabled.
  EXPECT_EQ(l.state(), S::init);
  EXPECT_TRUE(l.events.empty());  // the old machine went without its leaving callbacks
  l.frames(1);
  EXPECT_EQ(l.state(), S::ready);
  // The number drawn on the first start is still there after the second one, which took the level
  // from init to ready again.
  EXPECT_EQ(l.game->adssayac, drawn);
  EXPECT_EQ(l.log.infos().front(), std::to_string(drawn));
}

TEST(GameFlow, ControlsPanelChildrenDecideWhichPanelsShow) {
  Level l;
  GameObject& controls = l.engine->createObject("car_controls_panel");
  GameObject& pedals = l.engine->createObject("panel_pedals", &controls);
  GameObject& gearStick = l.engine->createObject("panel_gearstick_alone", &controls);
  // The pedals start hidden so that showing them is visible as a change, while the gear stick
  // starts shown and has to be hidden.
  pedals.setActive(false);
  l.game->initCarControls();
  EXPECT_TRUE(pedals.activeSelf());
  EXPECT_FALSE(gearStick.activeSelf());

  // A later child of the same name wins; panels outside the controls panel are replaced.
  GameObject& outsidePedals = l.engine->createObject("panel_pedals");
  outsidePedals.setActive(false);
  GameObject& laterGear = l.engine->createObject("panel_gearstick_alone", &controls);
  // Hidden by the first call, it is shown again so that the second call can be seen to leave it
  // alone: the later child of the same name takes its place.
  gearStick.setActive(true);
  l.game->initCarControls();
  EXPECT_FALSE(outsidePedals.activeSelf());
  EXPECT_TRUE(gearStick.activeSelf());
  EXPECT_FALSE(laterGear.activeSelf());
}

// With no controls panel in the level, the two panels are found by name wherever they are. The
// pedals stay shown and the gear stick is hidden, the same outcome as with a panel.
TEST(GameFlow, PanelsFoundByNameWithoutAControlsPanel) {
  Level l;
  GameObject& pedals = l.engine->createObject("panel_pedals");
  GameObject& gearStick = l.engine->createObject("panel_gearstick_alone");
  l.game->initCarControls();
  EXPECT_TRUE(pedals.activeSelf());
  EXPECT_FALSE(gearStick.activeSelf());
  l.game->initCarControls();  // an inactive panel is no longer found: nothing changes, no error
  EXPECT_FALSE(gearStick.activeSelf());
  EXPECT_TRUE(l.log.errors().empty());
}

TEST(GameFlow, AdDecisionDrawsOneToSixAndAsksForAnAdOnOneTwoThreeAndFive) {
  const std::set<int> asking = {1, 2, 3, 5};
  std::set<int> seen;
  // Each seed gives one draw, and the loop ends as soon as all six numbers have come up. The bound
  // of 200 seeds keeps it finite if one never does.
  for (std::uint64_t seed = 0; seed < 200 && seen.size() < 6; ++seed) {
    // Seeded before the level is built, so the draw that the level makes depends on this seed.
    Random::seed(seed);
    Level l;
    // The manager is absent before the first frame, so finding it afterwards is the effect of that
    // frame.
    EXPECT_EQ(l.engine->find("AdmobManager"), nullptr);
    l.frames(1);
    const int drawn = l.game->adssayac;
    ASSERT_GE(drawn, 1);
    ASSERT_LE(drawn, 6);
    seen.insert(drawn);
    ASSERT_FALSE(l.log.infos().empty());
    EXPECT_EQ(l.log.infos().front(), std::to_string(drawn));
    // Nothing else in the level touches the manager, so its existence tells that an ad was asked.
    EXPECT_EQ(l.engine->find("AdmobManager") != nullptr, asking.count(drawn) == 1)
        << "drawn " << drawn;
  }
  // With all six numbers seen, both outcomes were tested: 1, 2, 3 and 5 create the manager, and 4
  // and 6 do not.
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
