#include "app/level_checks/check_level.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/cli/start_scene.hpp"
#include "app/level_checks/playfield_check.hpp"
#include "app/scripts/input_script.hpp"
#include "app/scripts/script_player.hpp"
#include "game/controls/key_controls.hpp"
#include "game/flow/game_behaviour.hpp"
#include "game/parking/parking_detector_behaviour.hpp"
#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "platform/util/random.hpp"
#include "platform/util/text_file.hpp"

namespace fs = std::filesystem;

namespace {

std::string levelName(const std::string& level) {
  return isScenePath(level) ? fs::path(level).stem().string() : level;
}

// solutions/NAME.txt in an --assets folder, beside a scene file's own folder, then the game's.
std::optional<fs::path> solutionFile(const std::string& level, const RuntimeOptions& runtime) {
  const std::string file = levelName(level) + ".txt";
  std::vector<fs::path> places;
  for (const auto& dir : runtime.assetDirs)
    places.push_back(dir / "solutions" / file);
  if (isScenePath(level))
    places.push_back(fs::path(level).parent_path() / ".." / "solutions" / file);
  places.push_back(EngineConfig{}.assetDir / "solutions" / file);
  for (const auto& p : places)
    if (fs::is_regular_file(p)) return p;
  return std::nullopt;
}

int starsOf(const parkingSlotBehaviour& slot) {
  return static_cast<int>(slot.stars);
}

struct Solution {
  fs::path file;
  std::string text;
};

// The level's solution script, or nothing (after a line saying why).
std::optional<Solution> readSolution(const std::string& level, const RuntimeOptions& runtime,
                                     std::vector<std::string>& problems) {
  const std::string name = levelName(level);
  const auto file = solutionFile(level, runtime);
  if (!file) {
    problems.push_back(name + ": no solution (solutions/" + name + ".txt)");
    return std::nullopt;
  }
  Solution s{*file, {}};
  std::string error;
  if (!readTextFile(*file, &s.text, &error)) {
    problems.push_back(name + ": the solution " + file->string() + " " + error);
    return std::nullopt;
  }
  return s;
}

// Plays the solution headless as the level tests do and says what went wrong, if anything.
void checkSolution(const std::string& level, const Solution& solution,
                   const RuntimeOptions& runtime, std::vector<std::string>& problems) {
  const std::string name = levelName(level);
  const fs::path* file = &solution.file;
  ParsedScript script = parseInputScript(file->string(), solution.text);
  for (const auto& e : script.errors)
    problems.push_back(name + ": " + e);
  if (!script.errors.empty()) return;

  Random::seed(kSolutionSeed);
  EngineConfig config;
  config.headless = true;
  config.userAssetDirs = runtime.assetDirs;
  Engine engine(gameRegistry(), config);
  RuntimeOptions options = runtime;
  options.memoryStore = true;
  options.adsDisabled = true;
  installRuntime(engine, options);
  installKeyControls(engine);
  if (!loadStartScene(engine, level)) {
    problems.push_back(name + ": the level does not load");
    return;
  }
  ScriptPlayer player(engine, std::move(script), file->string());
  for (long frame = 1; frame <= kSolutionFrames; ++frame) {
    if (!player.prepareFrame()) break;
    engine.runFrame(kSolutionDelta);
    const auto games = engine.findAll<gameBehaviour>();
    if (games.empty()) continue;
    const GameStates state = games.front()->currentStateID();
    if (state == GameStates::lose) {
      problems.push_back(name + ": the solution loses at frame " + std::to_string(frame));
      return;
    }
    if (state != GameStates::win) continue;
    int best = 0;
    for (const auto* slot : engine.findAll<parkingSlotBehaviour>(true))
      best = std::max(best, starsOf(*slot));
    const auto detectors = engine.findAll<parkingDetectorBehaviour>();
    const parkingSlotBehaviour* parked =
        detectors.empty() ? nullptr : detectors.front()->parkingSlot();
    const int got = parked ? starsOf(*parked) : 0;
    if (got < best)
      problems.push_back(name + ": the solution wins at frame " + std::to_string(frame) + " in a " +
                         std::to_string(got) + "-star slot" +
                         (parked ? " (" + parked->gameObject().name() + ")" : std::string()) +
                         "; the level's best slot gives " + std::to_string(best));
    return;
  }
  problems.push_back(name + ": the solution does not win (it ends after frame " +
                     std::to_string(engine.frameCount()) + ")");
}

// A view that follows the car is checked along the solution; without one, only its start.
void checkPlayfield(const std::string& level, const std::optional<Solution>& solution,
                    const RuntimeOptions& runtime, std::vector<std::string>& problems) {
  const std::string name = levelName(level);
  std::optional<SolutionDrive> drive;  // the last size's, shared by both hands' layouts
  for (const PlayfieldLayout& layout : playfieldLayouts()) {
    const PlayfieldRun run = runPlayfield(level, layout, runtime);
    if (!run.loaded) {
      problems.push_back(name + ": the level does not load at " + layout.describe());
      return;
    }
    if (run.scan.controls == 0)
      problems.push_back(name + ": no on-screen controls at " + layout.describe() +
                         ", the playfield is not checked");
    if (run.followed && solution &&
        (!drive || drive->width != layout.width || drive->height != layout.height))
      drive = driveSolution(level, solution->file.string(), solution->text, layout.width,
                            layout.height, runtime);
    const std::vector<std::string> overlaps =
        !run.followed ? run.scan.overlaps
        : solution    ? followedPlayfieldOverlaps(level, *drive, layout, runtime)
                      : std::vector<std::string>{};
    for (const auto& overlap : overlaps)
      problems.push_back(name + ": " + overlap + " at " + layout.describe());
  }
}

}  // namespace

std::vector<std::string> checkLevel(const std::string& level, const RuntimeOptions& runtime) {
  std::vector<std::string> problems;
  EngineConfig config;
  config.userAssetDirs = runtime.assetDirs;
  Engine engine(gameRegistry(), config);
  const fs::path scene = isScenePath(level) ? fs::path(level) : engine.scenes().scenePath(level);
  if (!fs::exists(scene)) {
    problems.push_back(levelName(level) + ": no scene " + scene.string());
    return problems;
  }
  for (const auto& message : engine.scenes().checkFile(scene))
    problems.push_back(levelName(level) + ": " + message);
  if (!problems.empty()) return problems;
  const std::optional<Solution> solution = readSolution(level, runtime, problems);
  if (solution) checkSolution(level, *solution, runtime, problems);
  checkPlayfield(level, solution, runtime, problems);
  return problems;
}

int checkLevelsCommand(const std::vector<std::string>& levels, const RuntimeOptions& runtime) {
  if (levels.empty()) {
    Log::error("--check-level needs at least one level");
    return 2;
  }
  bool failed = false;
  for (const auto& level : levels) {
    for (const auto& problem : checkLevel(level, runtime)) {
      std::printf("%s\n", problem.c_str());
      failed = true;
    }
  }
  std::fflush(stdout);
  return failed ? 1 : 0;
}
