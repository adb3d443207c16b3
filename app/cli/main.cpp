// The game binary: opens the game, or runs a scene headless, or checks scene files.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/log_file.hpp"
#include "app/level_checks/check_level.hpp"
#include "app/runners/headless_runner.hpp"
#include "app/runners/runtime.hpp"
#include "app/runners/window_runner.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"

namespace {

int usageError(const std::string& what) {
  Log::error(what);
  std::fprintf(stderr, "run `parking --help` for the usage\n");
  return 2;
}

int checkScenes(const std::vector<std::string>& files, const RuntimeOptions& runtime) {
  if (files.empty()) return usageError("--check-scene needs at least one file");
  EngineConfig config;
  config.userAssetDirs = runtime.assetDirs;
  Engine engine(gameRegistry(), config);
  int problems = 0;
  for (const auto& file : files) {
    for (const auto& message : engine.scenes().checkFile(file)) {
      std::fprintf(stderr, "%s\n", message.c_str());
      ++problems;
    }
  }
  return problems == 0 ? 0 : 2;
}

// The window takes the options both kinds of run share from the headless ones, where the
// option table writes them.
WindowRunOptions windowRun(const CommandLine& line) {
  WindowRunOptions window = line.window;
  const HeadlessOptions& headless = line.headless;
  window.scene = headless.scene.empty() ? "menu" : headless.scene;
  window.width = headless.width;
  window.height = headless.height;
  window.runtime = headless.runtime;
  window.dt = headless.dt;
  window.seed = headless.seed;
  if (line.framesGiven) window.frames = headless.frames;
  if (headless.screenshot) window.screenshot = headless.screenshot->string();
  return window;
}

int run(int argc, char** argv, LogFile& logFile) {
  CommandLine line;
  line.logFile = &logFile;
  const std::string error = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line);
  Log::setEchoInfo(line.verbose);
  if (!error.empty()) return usageError(error);
  if (line.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (line.checkingScenes) return checkScenes(line.checkFiles, line.headless.runtime);
  if (line.checkingLevels) return checkLevelsCommand(line.checkLevels, line.headless.runtime);
  if (line.headlessMode) return runHeadless(line.headless, std::cout);
  return runWindow(windowRun(line));
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is thrown to the player: whatever escapes is one message and exit code 2.
  LogFile logFile;  // outlives the run, so that such a message reaches --log too
  try {
    return run(argc, argv, logFile);
  } catch (const std::exception& e) {
    Log::error(std::string("stopped by an internal error: ") + e.what());
  } catch (...) {
    Log::error("stopped by an internal error");
  }
  return 2;
}
