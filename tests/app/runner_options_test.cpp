// The runner as level designers and tools use it, run as a real child process: scenes from any
// file, asset folders of their own, the console and the log, and the inputs it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_binary.hpp"
#include "tests/support/store_scene.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the runner with one argument string at a time and compares its exit code and text output
// with what is expected. A test first writes the scenes, scripts and other inputs it needs into
// the fixture's temporary folder, then passes their paths to the fixture's run helper, which hands
// back an Outcome. Trace values are looked up in standard output and messages in standard error,
// both as substrings, so other output around them does not matter. Accepted runs must exit with 0,
// refused ones with 2.
struct Outcome {
  int code = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

class RunnerOptions : public ::testing::Test {
 protected:
  // The child's error output goes through a file because the run result carries only the exit code
  // and standard output. Each call reuses the same stderr.txt, so it is read back before
  // returning.
  Outcome parking(const std::string& args) {
    const fs::path errFile = dir_.path() / "stderr.txt";
    const BinaryRun run = runBinary("--store " + store() + " " + args + " 2>" + errFile.string());
    return {run.code, run.out, read(errFile)};
  }
  // Creates the parent folders first, so a name such as "mine/scenes/demo.json" works. The
  // temporary stream closes at the end of its statement, so the text is on file before a child can
  // open it.
  std::string file(const fs::path& name, const std::string& text) {
    const fs::path path = dir_.path() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }
  // A file that cannot be opened reads as an empty string, so a check that looks for text in it
  // fails rather than throws.
  static std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string store() const { return (dir_.path() / "store.sqlite").string(); }
  std::string dir() const { return dir_.path().string(); }

  // Googletest builds a new fixture for each test, so tests share neither files nor store; several
  // runs within one test do share them.
  TempFolder dir_;
};

constexpr const char* kBoxScene = R"({"objects": [
  {"name": "box", "transform": {"position": [3, 4]},
   "components": [{"kind": "SpriteRenderer", "sprite": "wall"}]}]})";

TEST_F(RunnerOptions, SceneFilesFromAnywhereAndAssetFoldersSearchedFirst) {
  const std::string path = file("work/my_level.json", kBoxScene);
  Outcome r = parking("--headless --scene " + path + " --frames 1 --trace /box");
  ASSERT_EQ(r.code, 0) << r.err;
  // The scene gives two coordinates; the trace prints a third number, the heading, which stays 0.0
  // here.
  EXPECT_NE(r.out.find("\"/box\":[3.0,4.0,0.0]"), std::string::npos) << r.out;

  // A scene of the designer's folder, placing a prefab of that folder; the folder's "demo"
  // wins over the game's own.
  file("mine/prefabs/crate.json", R"({"name": "crate", "transform": {"position": [7, 1]}})");
  file("mine/scenes/crates.json", R"({"objects": [{"prefab": "crate"}]})");
  file("mine/scenes/demo.json", kBoxScene);
  r = parking("--assets " + dir() + "/mine --headless --scene crates --frames 1 --trace /crate");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"/crate\":[7.0,1.0,0.0]"), std::string::npos) << r.out;
  r = parking("--assets " + dir() + "/mine --headless --scene demo --frames 1 --trace /box");
  EXPECT_NE(r.out.find("\"/box\":[3.0,4.0,0.0]"), std::string::npos) << r.out;
  // The scene is named by its full path this time, but its prefab still has to be found through
  // --assets.
  r = parking("--assets " + dir() + "/mine --check-scene " + dir() + "/mine/scenes/crates.json");
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(RunnerOptions, InformationGoesToTheLogAndErrorsStayOnTheConsole) {
  // A level logs its ad draw at information level; a call on no object is an error line.
  const std::string logFile = dir() + "/run.log";
  // The script's 2 is the frame of the call, while the 1 in "s.txt:1" is the line of the script.
  const std::string args = "--no-ads --headless --scene level_1 --frames 30 --input " +
                           file("s.txt", "2 call /nowhere:Camera.x\n");
  const Outcome quiet = parking(args + " --log " + logFile);
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("info"), std::string::npos);
  EXPECT_NE(quiet.err.find("s.txt:1: no object at /nowhere"), std::string::npos) << quiet.err;
  const std::string log = read(logFile);
  EXPECT_NE(log.find("s.txt:1: no object at /nowhere"), std::string::npos) << log;
  EXPECT_NE(log.find("info: "), std::string::npos) << log;

  const Outcome verbose = parking(args + " --verbose");
  EXPECT_NE(verbose.err.find("s.txt:1: no object"), std::string::npos) << verbose.err;
  // Every line of the quiet run's log that is information is a line of the verbose console,
  // and of the quiet one only if an error line reads the same.
  auto hasLine = [](const std::string& text, const std::string& line) {
    // Newlines on both sides make this a whole-line match: "b" is found in "a\nb\n" but not in
    // "ab\n". The one put before the text lets its first line match too.
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
  };
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (line.rfind("info: ", 0) != 0) continue;
    // The prefix "info: " is six characters long and appears in the log only, so it is cut off
    // before comparing with the console.
    EXPECT_TRUE(hasLine(verbose.err, line.substr(6))) << line;
    EXPECT_FALSE(hasLine(quiet.err, line.substr(6))) << line;
  }
}

TEST_F(RunnerOptions, InputsThatCannotBeUsedAreRefusedWithAClearMessage) {
  const std::string big = dir() + "/big.json";
  {
    std::ofstream(big) << "{}";
    // 64 MiB is 67108864 bytes; the extra one makes this the smallest file over the limit.
    fs::resize_file(big, (std::uintmax_t{64} << 20) + 1);  // sparse: costs no disk
  }
  const std::string fifo = dir() + "/fifo.txt";
  // Nothing writes to this pipe, so a runner that opened it for reading before checking its type
  // would wait instead of reporting an error.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // 300 levels exceed the limit of 256, and the brackets balance, so depth is the only thing wrong
  // with the argument.
  const std::string deep =
      "1 call /world:GameObject.SetActive " + std::string(300, '[') + std::string(300, ']') + "\n";
  struct Case {
    std::string args;
    std::string message;
  };
  // /dev/zero has no end, so these cases also show that the type is checked before the contents
  // are read. The 6000x100 size breaks the limit in its width alone.
  const Case cases[] = {
      {"--headless --scene /dev/zero --frames 1", "/dev/zero: the file is not a regular file"},
      {"--headless --scene " + big + " --frames 1", "big.json: the file is larger than 64 MiB"},
      {"--headless --scene " + dir() + " --frames 1", "the file is not a regular file"},
      {"--check-scene /dev/zero", "/dev/zero: the file is not a regular file"},
      {"--headless --scene demo --frames 1 --input /dev/zero",
       "the input script /dev/zero is not a regular file"},
      {"--headless --scene demo --frames 1 --input " + fifo, "fifo.txt is not a regular file"},
      {"--headless --scene demo --frames 1 --input " + file("deep.txt", deep),
       "deep.txt:1: the argument nests deeper than 256 arrays and objects"},
      {"--headless --scene demo --frames 1 --input " + std::string(PARKING_TEST_DATA_DIR) +
           "/timescale_not_finite.txt",
       "timescale_not_finite.txt:3: timescale must be a finite number"},
      {"--headless --scene demo --frames 1 --size 6000x100",
       "--size is at most 4096x4096 (the software renderer cannot draw larger screens)"},
      {"--headless --scene demo --frames 1 --assets " + dir() + "/none",
       "--assets expects a folder"},
      {"--headless --scene demo --frames 1 --record " + dir() + "/r.txt",
       "--record and --replay are for the window; headless runs take --input"},
      {"--record " + dir() + "/r.txt --replay " + dir() + "/r.txt",
       "--record and --replay are one each, and not together"},
      {"--check-level", "--check-level needs at least one level"},
  };
  for (const Case& c : cases) {
    const Outcome r = parking(c.args);
    // A failed expectation does not end the loop, so the remaining cases still run; the arguments
    // are printed to tell which one failed.
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
  }
}

TEST_F(RunnerOptions, HugeTimeScalesAndTraceNamesThatAreNotUtf8DoNotStopTheRun) {
  // 1e20 is huge but finite, so the script is accepted, unlike the one refused for a timescale
  // that is not finite.
  const std::string script = file("fast.txt", "2 timescale 1e20\n");
  const Outcome r = parking("--headless --scene demo --frames 5 --input " + script +
                            " --trace /world/box,/w\xff\xfe");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"frame\":5"), std::string::npos) << r.out;
  // Each of the two invalid bytes becomes its own U+FFFD, written EF BF BD in UTF-8, which keeps
  // the output valid JSON.
  EXPECT_NE(r.out.find("\"/w\xEF\xBF\xBD\xEF\xBF\xBD\":null"), std::string::npos) << r.out;
}

}  // namespace
