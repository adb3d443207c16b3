// The level flow on the shipped scene assets/scenes/flow_demo.json, driven through its buttons by
// the game binary's headless runner. Each stage must begin on the frame the flow's timing rules
// give: a timer advances in Act, and its state's Reason acts on it in the next frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tests/support/headless_run.hpp"

namespace {

using Json = nlohmann::json;

constexpr int kPerSecond = 64;  // --dt 1/64: exact in binary, so timers reach durations exactly
// The scene's values.
constexpr int kCountDown = 3 * kPerSecond;
constexpr int kTimeLimit = 20 * kPerSecond;
constexpr int kGameOverWait = 5 * kPerSecond;

const char* const kState = "/game:gameBehaviour.currentStateID";
const char* const kCountDownLabel = "/Canvas/countDownText:Text.text";
const char* const kTimerLabel = "/Canvas/cronoText:Text.text";
const char* const kIndicator = "/Canvas/cronoIndicator:Image.fillAmount";
const char* const kMusic = "/music:AudioSource.isPlaying";

class FlowRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("flow-runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the scene with the script; trace[f] is frame f's line (trace[0] is empty).
  std::vector<Json> run(const std::string& script, int frames) {
    HeadlessTrace run = runHeadlessBinary(
        dir_,
        std::string("--scene flow_demo --dt 0.015625 --seed 7 --frames ") + std::to_string(frames) +
            " --store " + (dir_ / "store.sqlite").string() + " --trace " + kState + "," +
            kCountDownLabel + "," + kTimerLabel + "," + kIndicator + "," + kMusic,
        script);
    EXPECT_TRUE(run.exitedCleanly) << run.stderrText;
    EXPECT_EQ(run.frames.size(), static_cast<std::size_t>(frames) + 1) << run.stderrText;
    return run.frames;
  }

  // Frames at which the traced state changes, with the state entered.
  static std::vector<std::pair<int, std::string>> stages(const std::vector<Json>& trace) {
    std::vector<std::pair<int, std::string>> out;
    for (std::size_t f = 1; f < trace.size(); ++f) {
      const std::string s = trace[f][kState].get<std::string>();
      if (out.empty() || out.back().second != s) out.emplace_back(static_cast<int>(f), s);
    }
    return out;
  }

  std::filesystem::path dir_;
};

using Stages = std::vector<std::pair<int, std::string>>;

TEST_F(FlowRunner, ReadyCountdownPlayPauseResumeTimeOutAndGameOver) {
  const int ready = 10, pause = 300, resume = 400;
  const auto trace =
      run("10 press /Canvas/readyButton\n"
          "300 press /Canvas/pauseButton\n"
          "400 press /Canvas/pausePanel/resumeButton\n",
          2010);
  ASSERT_GT(trace.size(), 2001u);

  // A press is handled in the input step of its frame, before the frame's Reason and Act.
  // Play: the countdown's Acts run on frames ready..ready+191; the next Reason starts play.
  const int play = ready + kCountDown;
  // Resuming enters idle afresh in frame `resume`; the press restores the time scale in that
  // frame's input, so its delta and steps follow at once: the limit's Acts with time in them
  // begin in that frame, and the Reason after the 1280th of them loses.
  const int timeOut = resume + kTimeLimit;
  // Lose's own Act runs in the frame that entered it; the wait ends kGameOverWait Acts later.
  const int gameOver = timeOut + kGameOverWait;
  EXPECT_EQ(stages(trace), (Stages{{1, "ready"},
                                   {ready, "countdown"},
                                   {play, "idle"},
                                   {pause, "pause"},
                                   {resume, "idle"},
                                   {timeOut, "lose"},
                                   {gameOver, "gameOver"}}));

  // The countdown label counts whole seconds down, reaching 0 in its last frame.
  std::vector<std::string> shown;
  for (int f = ready; f < play; ++f) {
    const std::string text = trace[f][kCountDownLabel].get<std::string>();
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Go"}));

  // The time limit: shown from the first idle frame, frozen while paused, full again on resume.
  EXPECT_EQ(trace[play][kTimerLabel], "19.98s");
  EXPECT_EQ(trace[pause - 1][kTimerLabel], "18.47s");  // 98 Acts of 1/64 s
  for (int f = pause; f < resume; ++f) {
    EXPECT_EQ(trace[f][kTimerLabel], "18.47s") << "frame " << f;
    EXPECT_EQ(trace[f]["time"], trace[pause]["time"]) << "frame " << f;
    EXPECT_EQ(trace[f][kMusic], false) << "frame " << f;
  }
  EXPECT_EQ(trace[pause - 1][kMusic], true);
  EXPECT_EQ(trace[resume][kMusic], true);
  EXPECT_EQ(trace[resume - 1][kTimerLabel], "18.47s");
  EXPECT_EQ(trace[resume][kTimerLabel], "19.98s");  // the first Act of the new limit
  EXPECT_EQ(trace[timeOut - 1][kTimerLabel], "00.00s");
  EXPECT_EQ(trace[timeOut - 1][kIndicator], 0.0);
  EXPECT_EQ(trace[resume + kTimeLimit / 2 - 1][kTimerLabel], "10.00s");
  EXPECT_EQ(trace[resume + kTimeLimit / 2 - 1][kIndicator], 0.5);
}

TEST_F(FlowRunner, WinWaitsForGameOverAndRetryStartsOver) {
  const int ready = 10, earlyWin = 100, win = 250, retry = 600, readyAgain = 610;
  const auto trace =
      run("10 press /Canvas/readyButton\n"
          "100 press /Canvas/winButton\n"  // hidden during the countdown: nothing happens
          "250 press /Canvas/winButton\n"
          "600 press /Canvas/gameOverPanel/retryButton\n"
          "610 press /Canvas/readyButton\n",
          620);
  ASSERT_GT(trace.size(), 620u);
  const int play = ready + kCountDown;
  ASSERT_LT(earlyWin, play);
  // Win's Act runs in the frame that entered it; the wait is over kGameOverWait Acts later.
  const int gameOver = win + kGameOverWait;
  // Retry enters init in the input step; init's Act passes on to ready in the same frame.
  EXPECT_EQ(stages(trace), (Stages{{1, "ready"},
                                   {ready, "countdown"},
                                   {play, "idle"},
                                   {win, "win"},
                                   {gameOver, "gameOver"},
                                   {retry, "ready"},
                                   {readyAgain, "countdown"}}));
  // Without pause the limit's timer ran for every idle frame up to the win.
  const double remaining = 20.0 - (win - play) / static_cast<double>(kPerSecond);
  EXPECT_NEAR(trace[win - 1][kIndicator].get<double>(), remaining / 20.0, 1e-6);
}

// The on-screen pause button on a real level, pressed at 60 frames a second in each of the six
// phases of the 50 Hz steps against the frames: from the frame of the press on, time stands, no
// step runs (the music player's step would start the paused music again), the music is paused
// and the rigid-body car, driven and turning, keeps its pose and speed.
TEST_F(FlowRunner, ThePauseButtonStopsTimeMusicAndTheCarInTheFrameItIsPressed) {
  std::string script =
      "6 press /Canvas/readyButton\n"
      "230 hold /Canvas/controls/throttlePedal\n"
      "300 pointer down 250 570\n301 pointer drag 231 511\n302 pointer drag 195 480\n";
  std::vector<int> presses;
  for (int i = 0; i < 6; ++i) {
    presses.push_back(320 + 41 * i);
    script += std::to_string(presses.back()) + " press /Canvas/pauseButton\n" +
              std::to_string(presses.back() + 30) + " press /Canvas/pausePanel/resumeButton\n";
  }
  const HeadlessTrace run = runHeadlessBinary(
      dir_,
      "--no-ads --fresh-store --scene level_21 --dt 0.016666668 --frames 600 --trace "
      "/Canvas/music:AudioSource.isPlaying,/car,/car:Rigidbody2D.velocity",
      script);
  ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
  ASSERT_EQ(run.frames.size(), 601u);
  for (const int press : presses) {
    SCOPED_TRACE("pause pressed in frame " + std::to_string(press));
    const Json& before = run.frames[press - 1];
    EXPECT_EQ(before["/Canvas/music:AudioSource.isPlaying"], true);
    for (int f = press; f < press + 30; ++f) {
      const Json& paused = run.frames[f];
      EXPECT_EQ(paused["time"], before["time"]) << "frame " << f;
      EXPECT_EQ(paused["/Canvas/music:AudioSource.isPlaying"], false) << "frame " << f;
      EXPECT_EQ(paused["/car"], run.frames[press]["/car"]) << "frame " << f;
      EXPECT_EQ(paused["/car:Rigidbody2D.velocity"], run.frames[press]["/car:Rigidbody2D.velocity"])
          << "frame " << f;
    }
  }
}

}  // namespace
