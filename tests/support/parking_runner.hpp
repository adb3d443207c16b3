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

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tests/support/headless_run.hpp"

class ParkingRunner {
 public:
  explicit ParkingRunner(const std::string& tag)
      : dir_(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~ParkingRunner() { std::filesystem::remove_all(dir_); }
  ParkingRunner(const ParkingRunner&) = delete;
  ParkingRunner& operator=(const ParkingRunner&) = delete;

  std::vector<nlohmann::json> run(const std::string& scene, const std::string& script, int frames,
                                  const std::vector<std::string>& items,
                                  const std::string& dt = "0.02") {
    std::string trace;
    for (const auto& item : items)
      trace += (trace.empty() ? "" : ",") + item;
    HeadlessTrace run =
        runHeadlessBinary(dir_,
                          "--scene " + scene + " --size 1280x720 --dt " + dt +
                              " --seed 5 --frames " + std::to_string(frames) + " --store " +
                              (dir_ / "store.sqlite").string() + " --trace " + trace,
                          script);
    EXPECT_TRUE(run.exitedCleanly) << run.stderrText;
    EXPECT_EQ(run.frames.size(), static_cast<std::size_t>(frames) + 1) << run.stderrText;
    return run.frames;
  }

  // The store file every run of this runner shares.
  std::filesystem::path storeFile() const { return dir_ / "store.sqlite"; }

  std::string stderrText() const {
    std::ifstream in(dir_ / "stderr.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path dir_;
};
