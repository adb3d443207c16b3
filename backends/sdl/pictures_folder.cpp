/*
 * Finds the user's pictures folder and picks an unused, time-stamped name for a screenshot in a
 * given folder. The folder comes from the environment, then from the user-dirs.dirs file, then
 * falls back to Pictures in the home folder.
 */
#include "backends/sdl/pictures_folder.hpp"

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::current_path();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: XDG_PICTURES_DIR="$HOME/Pictures"
// or an absolute path in double quotes.
fs::path fromUserDirsFile(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The key must start the line, so commented-out entries are passed over.
    if (line.rfind(key, 0) != 0) continue;
    const auto end = line.find('"', key.size());
    if (end == std::string::npos) return {};
    std::string value = line.substr(key.size(), end - key.size());
    // For "$HOME/Pictures" the rest is "/Pictures"; relative_path() drops its leading slash, since
    // joining an absolute path would discard the home folder.
    if (value.rfind("$HOME", 0) == 0)
      return homeFolder() / fs::path(value.substr(5)).relative_path();
    // A relative value counts as no entry, and the empty path sends the caller to its fallback.
    return fs::path(value).is_absolute() ? fs::path(value) : fs::path();
  }
  return {};
}

}  // namespace

fs::path userPicturesFolder() {
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && fs::path(env).is_absolute())
    return env;
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const fs::path config = configHome && fs::path(configHome).is_absolute()
                              ? fs::path(configHome)
                              : homeFolder() / ".config";
  if (fs::path listed = fromUserDirsFile(config / "user-dirs.dirs"); !listed.empty()) return listed;
  return homeFolder() / "Pictures";
}

fs::path newScreenshotFile(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    error = "cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : "");
    return {};
  }
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::string base = std::string("screenshot-") + stamp;
  fs::path file = folder / (base + ".png");
  // The stamp is only exact to the second, so a second shot within it gets "-2", the next "-3".
  for (int n = 2; fs::exists(file, ec); ++n)
    file = folder / (base + "-" + std::to_string(n) + ".png");
  return file;
}
