#pragma once
// Runs the game binary's headless runner as a child process with an input script and reads its
// trace back. frames[f] is frame f's JSON line; frames[0] is empty, so frame numbers index it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/run_binary.hpp"

struct HeadlessTrace {
  bool exitedCleanly = false;  // exit code 0
  std::vector<nlohmann::json> frames;
  std::string stderrText;
};

// `arguments` holds everything but --headless and --input (scene, frames, dt, store, trace...).
inline HeadlessTrace runHeadlessBinary(const std::filesystem::path& workDir,
                                       const std::string& arguments, const std::string& script) {
  HeadlessTrace result;
  result.frames.resize(1);
  const auto scriptFile = workDir / "script.txt";
  const auto errFile = workDir / "stderr.txt";
  std::ofstream(scriptFile) << script;
  const BinaryRun run = runBinary("--headless " + arguments + " --input " + scriptFile.string() +
                                  " 2>" + errFile.string());
  const std::string& out = run.out;
  result.exitedCleanly = run.code == 0;
  std::ifstream err(errFile);
  std::ostringstream errText;
  errText << err.rdbuf();
  result.stderrText = errText.str();
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    result.frames.push_back(nlohmann::json::parse(line, nullptr, false));
  return result;
}

// A run of `scene` as the menu tests play it: no ads, 64 frames a second, seed 7, the given store,
// tracing `trace`; the run must end cleanly and log no error.
inline std::vector<nlohmann::json> runTracedScene(const std::filesystem::path& workDir,
                                                  const std::filesystem::path& store,
                                                  const std::string& scene, int frames,
                                                  const std::string& script,
                                                  const std::vector<std::string>& trace) {
  std::string list;
  for (const auto& item : trace)
    list += (list.empty() ? "" : ",") + item;
  const HeadlessTrace r = runHeadlessBinary(
      workDir,
      "--no-ads --scene " + scene + " --dt 0.015625 --seed 7 --frames " + std::to_string(frames) +
          " --store " + store.string() + " --trace " + list,
      script);
  EXPECT_TRUE(r.exitedCleanly) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("error"), std::string::npos) << r.stderrText;
  return r.frames;
}
