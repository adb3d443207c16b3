#include "backends/sqlite/preference_store_path.hpp"

#include <cstdlib>

std::filesystem::path defaultPreferenceStorePath() {
  namespace fs = std::filesystem;
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && fs::path(dataHome).is_absolute())
    return fs::path(dataHome) / "parking" / "store.sqlite";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "parking" / "store.sqlite";
  return fs::path(".") / "parking-store.sqlite";
}
