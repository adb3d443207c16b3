/*
 * Judges a level in stages and gathers one line of text per failure. checkLevel validates the
 * scene file and stops there if it has faults; otherwise it plays the solution, compares the
 * playfield with the on-screen controls and compares the cars' colours. These later stages append
 * to one shared list, so a failure in one doesn't hide what the next finds. checkLevelsCommand
 * does this for a list of levels, adds the measures of those that have a solution, and turns the
 * result into printed lines and an exit code.
 */
#include "app/level_checks/check_level.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "app/cli/start_scene.hpp"
#include "app/level_checks/level_measures.hpp"
#include "app/level_checks/playfield_check.hpp"
#include "app/level_checks/solution_run.hpp"
#include "app/scripts/input_script.hpp"
#include "app/scripts/script_player.hpp"
#include "game/parking/car_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "platform/util/text_file.hpp"

namespace fs = std::filesystem;

namespace {

// The name heads the messages and also picks the solution file: "scenes/a.json" gives "a" and so
// a.txt, while a plain scene name is used as it is.
std::string levelName(const std::string& level) {
  return isScenePath(level) ? fs::path(level).stem().string() : level;
}

// solutions/NAME.txt in an --assets folder, beside a scene file's own folder, then the game's.
std::optional<fs::path> solutionFile(const std::string& level, const RuntimeOptions& runtime) {
  const std::string file = levelName(level) + ".txt";
  std::vector<fs::path> places;
  for (const auto& dir : runtime.assetDirs)
    places.push_back(dir / "solutions" / file);
  // For "x/scenes/a.json" this is "x/scenes/../solutions/a.txt", a folder next to the one that
  // holds the scene.
  if (isScenePath(level))
    places.push_back(fs::path(level).parent_path() / ".." / "solutions" / file);
  places.push_back(EngineConfig{}.assetDir / "solutions" / file);
  // The first regular file wins, so a solution in an --assets folder hides one of the same name in
  // the game's own folder.
  for (const auto& p : places)
    if (fs::is_regular_file(p)) return p;
  return std::nullopt;
}

// The path is kept with the text because it serves as the label in parse errors and when the
// script is played.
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
  const std::string label = solution.file.string();
  ParsedScript script = parseInputScript(label, solution.text);
  for (const auto& e : script.errors)
    problems.push_back(name + ": " + e);
  // A script with errors lacks the events of its bad lines, so playing it would report a loss that
  // says nothing about the level.
  if (!script.errors.empty()) return;
  const SolutionOutcome run = playSolution(level, std::move(script), label, runtime, false);
  if (!run.loaded) {
    problems.push_back(name + ": the level does not load");
    return;
  }
  const std::string frame = std::to_string(run.frame);
  switch (run.end) {
    case SolutionOutcome::End::lose:
      problems.push_back(name + ": the solution loses at frame " + frame);
      return;
    case SolutionOutcome::End::ended:
      problems.push_back(name + ": the solution does not win (it ends after frame " + frame + ")");
      return;
    case SolutionOutcome::End::win:
      // A win is a problem when it earns less than the level can give: 2 stars where the best slot
      // gives 3 is reported, 3 of 3 adds no line.
      if (run.stars < run.bestStars)
        problems.push_back(name + ": the solution wins at frame " + frame + " in a " +
                           std::to_string(run.stars) + "-star slot" +
                           (run.slot.empty() ? std::string() : " (" + run.slot + ")") +
                           "; the level's best slot gives " + std::to_string(run.bestStars));
      return;
  }
}

// The player's car is a colour no parked car of the level has.
void checkCarColour(const std::string& level, const RuntimeOptions& runtime,
                    std::vector<std::string>& problems) {
  EngineConfig config;
  config.headless = true;
  const std::unique_ptr<Engine> owned = checkEngine(runtime, config);
  Engine& engine = *owned;
  // A level that doesn't load adds no line here; checkPlayfield has its own message for that.
  if (!loadStartScene(engine, level)) return;
  std::set<std::string> parked;
  // `false` leaves out things tagged Player, and the tag test then narrows the list to parked
  // cars. Colours are compared by sprite name.
  for (const GameObject* o : playfieldThings(engine, false))
    if (o->compareTag("enemy_car"))
      if (const auto* sprite = o->getComponent<SpriteRenderer>())
        parked.insert(sprite->sprite.name);
  GameObject* car = objectAtPath(engine, "/car");
  if (!car) return;
  std::set<std::string> looks;
  // The car may take any look in chasisStyle, so each of them is compared, not just the one this
  // run happens to show.
  if (const auto* body = car->getComponent<carBehaviour>())
    for (const Sprite& s : body->chasisStyle)
      looks.insert(s.name);
  // Without a list of styles, the sprite the car shows now is its one look.
  if (looks.empty())
    if (const auto* sprite = car->getComponent<SpriteRenderer>()) looks.insert(sprite->sprite.name);
  for (const std::string& look : looks)
    if (parked.count(look))
      problems.push_back(levelName(level) + ": the car may be " + look +
                         ", the colour of a parked car");
}

// A view that follows the car is checked along the solution; without one, only its start.
void checkPlayfield(const std::string& level, const std::optional<Solution>& solution,
                    const RuntimeOptions& runtime, std::vector<std::string>& problems) {
  const std::string name = levelName(level);
  // The order of playfieldLayouts matters to this cache: both hands of a size come one after the
  // other, so the second finds the drive of the first. Eight layouts then cost at most four
  // drives.
  std::optional<SolutionDrive> drive;  // the last size's, shared by both hands' layouts
  for (const PlayfieldLayout& layout : playfieldLayouts()) {
    const PlayfieldRun run = runPlayfield(level, layout, runtime);
    if (!run.loaded) {
      problems.push_back(name + ": the level does not load at " + layout.describe());
      return;
    }
    // With no controls there is nothing to overlap, so an empty result would look like a pass. The
    // line makes the gap visible.
    if (run.scan.controls == 0)
      problems.push_back(name + ": no on-screen controls at " + layout.describe() +
                         ", the playfield is not checked");
    if (run.followed && solution &&
        (!drive || drive->width != layout.width || drive->height != layout.height))
      drive = driveSolution(level, solution->file.string(), solution->text, layout.width,
                            layout.height, runtime);
    // Dereferencing `drive` is sound in the middle case: a followed view with a solution has just
    // filled it above. A followed view without a solution gives no overlaps here, as readSolution
    // has already reported what is missing.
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
  // A name is looked up through this engine's scene manager, which knows the --assets folders from
  // the config; a path is used directly. The engine runs no frames, and the later stages make
  // their own.
  const fs::path scene = isScenePath(level) ? fs::path(level) : engine.scenes().scenePath(level);
  if (!fs::exists(scene)) {
    problems.push_back(levelName(level) + ": no scene " + scene.string());
    return problems;
  }
  for (const auto& message : engine.scenes().checkFile(scene))
    problems.push_back(levelName(level) + ": " + message);
  // The stages below load the scene, so its faults are reported alone rather than with the
  // failures that would follow from them.
  if (!problems.empty()) return problems;
  // A missing solution is itself a failure, but the playfield and the colours are still checked
  // without it.
  const std::optional<Solution> solution = readSolution(level, runtime, problems);
  if (solution) checkSolution(level, *solution, runtime, problems);
  checkPlayfield(level, solution, runtime, problems);
  checkCarColour(level, runtime, problems);
  return problems;
}

int checkLevelsCommand(const std::vector<std::string>& levels, const RuntimeOptions& runtime) {
  if (levels.empty()) {
    Log::error("--check-level needs at least one level");
    return 2;
  }
  bool failed = false;
  std::vector<LevelMeasures> measured;
  for (const auto& level : levels) {
    std::vector<std::string> problems = checkLevel(level, runtime);
    // A level that loads and has a solution is measured too, and the measures' rules checked.
    std::vector<std::string> unused;
    // The messages of this second read go to a list that isn't printed, because checkLevel reports
    // them from its own read. Passing `problems` would print a missing solution twice.
    if (const auto solution = readSolution(level, runtime, unused)) {
      LevelMeasures m =
          measureLevel(levelName(level), solution->file.string(), solution->text, runtime);
      problems.insert(problems.end(), m.problems.begin(), m.problems.end());
      // The problems were copied out above, before `m` is moved. A level that didn't load gets no
      // row in the table.
      if (m.outcome.loaded) measured.push_back(std::move(m));
    }
    for (const auto& problem : problems) {
      std::printf("%s\n", problem.c_str());
      failed = true;
    }
  }
  // The blank line parts the failures from the table and is left out when there are none.
  if (!measured.empty()) std::printf("%s%s", failed ? "\n" : "", measuresTable(measured).c_str());
  std::fflush(stdout);
  return failed ? 1 : 0;
}
