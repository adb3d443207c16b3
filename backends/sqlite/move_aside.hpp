#pragma once
// Keeps a damaged SQLite file for the player (or support) instead of deleting it.
#include <filesystem>
#include <string>

struct MoveAsideResult {
  bool moved = false;
  std::filesystem::path aside;  // the main file's new name, when moved
  std::string error;            // why not, otherwise
};

// Renames `file` and its "-wal", "-shm" and "-journal" companions to
// "<file>.damaged-YYYYMMDD-HHMMSS" (local time) plus the same suffixes. When a name is taken a
// counter is added ("…-HHMMSS-2"), so no earlier file is ever replaced.
MoveAsideResult moveDamagedFileAside(const std::filesystem::path& file);
