#pragma once
// A level designer's check (--check-level): the scene validates, its solution wins it in its best
// slot, and its playfield is clear of the on-screen controls
// (app/level_checks/playfield_check.hpp).
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"

// One line per failure, each starting with the level's name; empty when the level passes.
// `level` is a scene name (looked up in the --assets folders, then the game's) or a scene file.
std::vector<std::string> checkLevel(const std::string& level, const RuntimeOptions& runtime);

// Prints the failures of every level; the exit code: 0 when all pass, 1 when any fails, 2 when
// no level was named.
int checkLevelsCommand(const std::vector<std::string>& levels, const RuntimeOptions& runtime);
