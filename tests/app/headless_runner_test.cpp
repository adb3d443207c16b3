// The game binary's headless mode and scene checker, run as a real child process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/runners/run_timing.hpp"
#include "app/scripts/input_script.hpp"
#include "backends/picture/picture_io.hpp"
#include "tests/support/run_binary.hpp"

namespace {

using RunResult = BinaryRun;

// Runs the binary with stderr folded into the output. `prefix` goes before the binary (an env
// command).
RunResult run(const std::string& args, const std::string& prefix = "") {
  // The redirection lets tests search error messages in r.out, but it also mixes diagnostics with
  // the trace, so a test that parses the output must pick out its JSON lines.
  return runBinary(args + " 2>&1", prefix);
}

struct RunnerTest : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    // Tests within one process reuse the path, which works because TearDown deletes the directory
    // after each one.
    dir = std::filesystem::temp_directory_path() / ("runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string file(const std::string& name, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before a child process is given its path.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // Runs within one test share this store, and it goes away with the directory in TearDown.
  std::string store() { return (dir / "store.sqlite").string(); }
};

TEST_F(RunnerTest, TracesOneJsonLinePerFrameWithItemsInOrder) {
  // The step of 0.5 s is above the frame delta's cap on purpose, so the times expected below are
  // 1/3, 2/3 and 1 s rather than 0.5, 1 and 1.5 s.
  const RunResult r = run("--headless --scene demo --frames 3 --dt 0.5 --store " + store() +
                          " --trace /world/box,/world/hidden:GameObject.active,/nothing");
  ASSERT_EQ(r.code, 0) << r.out;
  std::istringstream lines(r.out);
  std::string line;
  int frame = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] != '{') continue;
    ++frame;
    // Key order is checked on the raw text because nlohmann::json sorts an object's keys when
    // parsing. Calling rfind with position 0 can match only at the start of the line.
    EXPECT_EQ(line.rfind("{\"frame\":" + std::to_string(frame) + ",\"time\":", 0), 0u) << line;
    const auto j = nlohmann::json::parse(line);
    EXPECT_FLOAT_EQ(j["time"].get<float>(), 0.33333334f * static_cast<float>(frame))
        << "the frame delta is capped at 1/3 s";
    EXPECT_FLOAT_EQ(j["/world/box"][0].get<float>(), 2.0f);
    EXPECT_FLOAT_EQ(j["/world/box"][2].get<float>(), 45.0f);
    EXPECT_EQ(j["/world/hidden:GameObject.active"], false);
    // A path that matches no object is traced as null and does not stop the run.
    EXPECT_TRUE(j["/nothing"].is_null());
  }
  // Guards against a loop that passes without having checked anything, for example when no line
  // starts with a brace.
  EXPECT_EQ(frame, 3);
}

TEST_F(RunnerTest, ScriptedCallsAndQuitTakeEffectAtTheirFrame) {
  // The comment and the blank line are part of the test: the parser must skip both.
  const std::string script = file("script.txt",
                                  "# hide the world on frame 2, stop on frame 4\n"
                                  "2 call /world:GameObject.SetActive false\n"
                                  "\n"
                                  "4 quit\n");
  const RunResult r = run("--headless --scene demo --frames 10 --store " + store() + " --input " +
                          script + " --trace /world:GameObject.active");
  ASSERT_EQ(r.code, 0) << r.out;
  // The whole line is compared, which pins the default step too: 1/60 s held as a float and
  // printed with a double's digits.
  EXPECT_NE(
      r.out.find("{\"frame\":1,\"time\":0.01666666753590107,\"/world:GameObject.active\":true}"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"frame\":2,"), std::string::npos);
  EXPECT_NE(r.out.find("\"/world:GameObject.active\":false"), std::string::npos);
  EXPECT_EQ(r.out.find("\"frame\":4,"), std::string::npos) << "quit ends the run before frame 4";
}

TEST_F(RunnerTest, BadArgumentsAndInputsExitTwoWithAClearMessage) {
  struct Case {
    std::string args;
    std::string message;
  };
  // Both lines are wrong, and two cases below look for one message each, so parsing has to carry
  // on past the first error.
  const std::string badScript = file("bad.txt", "1 axis Horizontal\nx press /a\n");
  const std::string badScene = file("bad.json", R"({"objects": [{"name": "a", "tag": 3}]})");
  const Case cases[] = {
      {"--headless --scene nowhere --frames 1", "no scene named \"nowhere\""},
      {"--headless --scene demo", "--headless needs --frames N"},
      {"--headless --scene demo --frames -1", "--frames expects"},
      {"--headless --scene demo --frames 1 --dt zero", "--dt expects"},
      {"--headless --scene demo --frames 1 --size 12", "--size expects"},
      {"--headless --scene demo --frames 1 --trace car", "bad trace item \"car\""},
      {"--headless --scene demo --frames 1 --input " + badScript, "bad.txt:1: \"axis\" takes 2"},
      {"--headless --scene demo --frames 1 --input " + badScript,
       "bad.txt:2: expected a frame number"},
      {"--bogus", "unknown argument \"--bogus\""},
      {"--scene demo --timing t.json", "--timing is for headless runs"},
      {"--timing t.json --check-scene " + badScene, "--timing is for headless runs"},
      {"--check-scene " + badScene, "bad.json: /objects/0/tag: expected a string, got 3"},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.args + " --store " + store());
    // Exit code 2 stands for arguments or input that are refused; an output file that cannot be
    // written gives 1 in the tests further down.
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST_F(RunnerTest, HelpAndCheckingShippedScenesSucceed) {
  EXPECT_EQ(run("--help").code, 0);
  const std::filesystem::path scenes = std::filesystem::path(PARKING_ASSET_DIR) / "scenes";
  std::string files;
  // Every entry of the directory is passed to a single run, so a newly added scene is checked
  // without a change here, and anything that is not a valid scene would fail the test.
  for (const auto& entry : std::filesystem::directory_iterator(scenes))
    files += " " + entry.path().string();
  const RunResult r = run("--check-scene" + files);
  EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(RunnerTest, HeadlessScreenshotIsAPngOfTheLastFrame) {
  const struct {
    const char* size;
    int width, height;
  } cases[] = {{"", 1280, 720}, {" --size 320x200", 320, 200}};
  // Both passes write the same shot.png. As the sizes differ, a picture left over from the first
  // pass could not satisfy the second.
  for (const auto& c : cases) {
    const std::string shot = (dir / "shot.png").string();
    const RunResult r = run("--headless --scene demo --frames 3 --store " + store() +
                            " --screenshot " + shot + c.size);
    ASSERT_EQ(r.code, 0) << r.out;
    RgbaPicture p;
    std::string error;
    ASSERT_TRUE(readPictureFile(shot, p, error)) << error;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
  }
  // The parent directories do not exist, so the arguments are valid and only the writing fails,
  // hence code 1.
  const RunResult bad = run("--headless --scene demo --frames 1 --store " + store() +
                            " --screenshot " + (dir / "no" / "such" / "dir.png").string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("--screenshot"), std::string::npos) << bad.out;
}

TEST_F(RunnerTest, TimingGivesLoadFramesAndTearDownAfterTheRun) {
  const std::string args = "--headless --scene level_1 --frames 12 --no-ads --store " + store();
  // Real timings vary from run to run, so only relations that hold for any set of samples are
  // checked. Mean and median are not compared, since a few slow frames can push the mean past the
  // median.
  const auto check = [](const nlohmann::json& t) {
    EXPECT_EQ(t["scene"], "level_1");
    EXPECT_EQ(t["frames"], 12);
    EXPECT_GT(t["load_ms"].get<double>(), 0.0);
    EXPECT_GE(t["teardown_ms"].get<double>(), 0.0);
    const auto& f = t["frame_us"];
    EXPECT_GT(f["median"].get<double>(), 0.0);
    EXPECT_LE(f["median"].get<double>(), f["p99"].get<double>());
    EXPECT_LE(f["p99"].get<double>(), f["max"].get<double>());
    EXPECT_LE(f["mean"].get<double>(), f["max"].get<double>());
  };
  const std::string timing = (dir / "timing.json").string();
  const RunResult toFile = run(args + " --timing " + timing);
  ASSERT_EQ(toFile.code, 0) << toFile.out;
  std::ifstream in(timing);
  check(nlohmann::json::parse(in));

  // "-" puts it on standard output after the trace's last line.
  const RunResult toOut = run(args + " --trace /car --timing -");
  ASSERT_EQ(toOut.code, 0) << toOut.out;
  // Trailing newlines are cut first, otherwise the search for the last newline would find the
  // final one and give an empty line: "a\nb\n" becomes "a\nb", whose last line is "b".
  const std::string out = toOut.out.substr(0, toOut.out.find_last_not_of('\n') + 1);
  const std::string last = out.substr(out.rfind('\n') + 1);
  check(nlohmann::json::parse(last));
  EXPECT_NE(toOut.out.find("{\"frame\":12,"), std::string::npos) << toOut.out;

  const RunResult bad = run(args + " --timing " + (dir / "no" / "such.json").string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("--timing"), std::string::npos) << bad.out;
}

TEST(RunTiming, MedianAndNinetyNinthPercentileByNearestRank) {
  const struct {
    int frames;  // frame i of n took i microseconds
    double median, p99;
  } cases[] = {{1, 1, 1}, {10, 5.5, 10}, {11, 6, 11}, {200, 100.5, 198}};
  // Nearest rank takes sample number ceil(0.99 × n): 198 for 200 frames, and ceil(9.9) = 10 for 10
  // frames. With an even count the median averages the middle two, so 10 frames give (5 + 6) / 2 =
  // 5.5.
  for (const auto& c : cases) {
    RunTiming timing;
    // Samples go in from longest to shortest, so percentiles read in insertion order would come
    // out wrong.
    for (int i = c.frames; i >= 1; --i)
      timing.addFrame(i * 1e-6);
    const auto j = nlohmann::json::parse(timing.json("x"));
    EXPECT_DOUBLE_EQ(j["frame_us"]["median"].get<double>(), c.median) << c.frames;
    EXPECT_DOUBLE_EQ(j["frame_us"]["p99"].get<double>(), c.p99) << c.frames;
    EXPECT_DOUBLE_EQ(j["frame_us"]["max"].get<double>(), c.frames) << c.frames;
    EXPECT_DOUBLE_EQ(j["frame_us"]["mean"].get<double>(), (c.frames + 1) / 2.0) << c.frames;
  }
  // With no frames there is nothing to average or rank, so the object is empty instead of holding
  // zeros.
  EXPECT_EQ(nlohmann::json::parse(RunTiming().json("x"))["frame_us"], nlohmann::json::object());
}

// The window, sound and network libraries stay out of a headless run until it draws: they come
// with the front-end module beside the binary. LD_DEBUG=files has the dynamic loader name every
// library it opens.
TEST_F(RunnerTest, HeadlessRunsLoadTheFrontEndOnlyToDrawAShot) {
  const std::string level = "--headless --scene level_1 --frames 2 --no-ads --store " + store();
  const struct {
    std::string extra;
    bool drawn;
  } cases[] = {{"", false}, {" --screenshot " + (dir / "shot.png").string(), true}};
  for (const auto& c : cases) {
    // The loader writes its report to stderr, which reaches r.out only because run folds the two
    // streams together.
    const RunResult r = run(level + c.extra, "env LD_DEBUG=files ");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* library :
         {"libparking_front_end", "libSDL2-2", "libSDL2_ttf", "libopenal", "libcurl"})
      EXPECT_EQ(r.out.find(library) != std::string::npos, c.drawn) << library << c.extra;
  }
}

TEST_F(RunnerTest, WithoutADisplayTheWindowSaysSoInOneLineAndPointsToHeadless) {
  // All three variables are removed because SDL can find a display through either of the first
  // two, and the third can select a driver that needs none.
  const RunResult r = run("--scene demo --frames 1 --store " + store(),
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  const std::string& out = r.out;
  EXPECT_EQ(r.code, 2);
  // Counting newlines over both streams also catches extra library messages, not just a missing
  // one.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("No display"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless --scene demo"), std::string::npos) << out;
}

TEST(InputScript, ParsesVerbsAndSortsByFrameKeepingFileOrder) {
  // The frames are given as 5, 2, 5, 2, so sorting must move lines while keeping pointer before
  // timescale and key before call.
  const ParsedScript s = parseInputScript("s", R"(
    5 key left down   # comment
    2 pointer down 10 20
    5 call /game:gameBehaviour.triggerTransition "On Ready"
    2 timescale 0
  )");
  // The streamed s.errors[0] is evaluated only if the assertion fails, when the list has at least
  // one entry.
  ASSERT_TRUE(s.errors.empty()) << s.errors[0];
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].verb, "pointer");
  EXPECT_EQ(s.events[1].verb, "timescale");
  EXPECT_EQ(s.events[2].verb, "key");
  EXPECT_EQ(s.events[3].args[1], "\"On Ready\"") << "a call keeps its argument whole";
  // Each line breaks a different rule: frame 0, an unknown verb, a key state that does not exist
  // and a negative time scale.
  const ParsedScript bad =
      parseInputScript("s", "0 quit\n3 fly\n4 key a sideways\n5 timescale -1\n");
  EXPECT_EQ(bad.errors.size(), 4u);
}

}  // namespace
