/*
 * Renames a damaged store and its companion files to a shared new name beside the original. The
 * name is the file's own plus ".damaged-" and the local time, with a counter when that is taken.
 * The main file moves first, so if that rename fails nothing has moved. `moved` is set only after
 * every companion present has followed; `aside` can be filled in even on failure.
 */
#include "backends/sqlite/move_aside.hpp"

#include <array>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// A journal or WAL left next to a fresh store would be replayed into it (or dropped), so the
// companions travel with the main file.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};
// The first try has no number, the second ends in "-2" and the last in "-1000".
constexpr int kMaxCounter = 1000;

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path withSuffix(const fs::path& file, const char* suffix) {
  return fs::path(file.native() + suffix);
}

// A rename can replace an existing file, so the name and all its companion names must be unused.
// symlink_status does not follow links, so a dangling link counts as taken, as does a path whose
// status cannot be read.
bool nameIsFree(const fs::path& candidate) {
  std::error_code ec;
  if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found) return false;
  for (const char* suffix : kCompanionSuffixes) {
    if (fs::symlink_status(withSuffix(candidate, suffix), ec).type() != fs::file_type::not_found)
      return false;
  }
  return true;
}
}  // namespace

MoveAsideResult moveDamagedFileAside(const fs::path& file) {
  MoveAsideResult result;
  const std::string base = file.native() + ".damaged-" + timestamp();
  for (int counter = 1; counter <= kMaxCounter && result.aside.empty(); ++counter) {
    fs::path candidate = counter == 1 ? base : base + "-" + std::to_string(counter);
    if (nameIsFree(candidate)) result.aside = candidate;
  }
  if (result.aside.empty()) {
    result.error = "no free name next to it";
    return result;
  }

  std::error_code ec;
  fs::rename(file, result.aside, ec);
  if (ec) {
    result.error = "renaming it failed: " + ec.message();
    return result;
  }
  for (const char* suffix : kCompanionSuffixes) {
    fs::path companion = withSuffix(file, suffix);
    // A missing companion is normal and is skipped.
    if (fs::symlink_status(companion, ec).type() == fs::file_type::not_found) continue;
    fs::rename(companion, withSuffix(result.aside, suffix), ec);
    if (ec) {
      result.error = "moved it to " + result.aside.string() + ", but renaming " +
                     companion.string() + " failed: " + ec.message();
      return result;
    }
  }
  result.moved = true;
  return result;
}
