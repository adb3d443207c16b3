/*
 * Starts the game binary through the shell and turns its standard output into JSON values, one for
 * each line. The constructor makes a temporary folder from the tag and process id; a run writes
 * the input script there, builds the command and reads the pipe to its end before checking the
 * exit status. Error output goes to a file in that folder, so failed checks can quote it. Runs of
 * one runner share the folder and its store path, and the destructor deletes them.
 */
#pragma once
// Runs the game binary's headless runner on a shipped scene with an input script and reads its
// trace back: trace[f] is frame f's line (trace[0] is empty).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

class ParkingRunner {
 public:
  explicit ParkingRunner(const std::string& tag)
      : dir_(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~ParkingRunner() { std::filesystem::remove_all(dir_); }
  // A copy would delete the same folder a second time, perhaps while the other runner still needs
  // it.
  ParkingRunner(const ParkingRunner&) = delete;
  ParkingRunner& operator=(const ParkingRunner&) = delete;

  // The arguments go into a shell command without quotes, so they must hold no spaces or shell
  // characters.
  std::vector<nlohmann::json> run(const std::string& scene, const std::string& script, int frames,
                                  const std::vector<std::string>& items,
                                  const std::string& dt = "0.02") {
    const auto scriptFile = dir_ / "script.txt";
    std::ofstream(scriptFile) << script;
    std::string trace;
    for (const auto& item : items)
      trace += (trace.empty() ? "" : ",") + item;
    const std::string command =
        std::string(PARKING_BINARY) + " --headless --scene " + scene + " --size 1280x720 --dt " +
        dt + " --seed 5 --frames " + std::to_string(frames) + " --store " +
        (dir_ / "store.sqlite").string() + " --input " + scriptFile.string() + " --trace " + trace +
        " 2>" + (dir_ / "stderr.txt").string();
    // The null first entry shifts the output by one: 3 frames give 4 entries, with frame 3 at
    // index 3.
    std::vector<nlohmann::json> lines(1);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stderrText();
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      lines.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(frames) + 1) << stderrText();
    return lines;
  }

  std::string stderrText() const {
    std::ifstream in(dir_ / "stderr.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path dir_;
};
