// Where F12 screenshots go: the XDG pictures folder, and fresh names within it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "backends/sdl/pictures_folder.hpp"

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the life of the guard.
class EnvGuard {
 public:
  // Copies the old value, since the pointer from getenv may not survive the setenv. The name is
  // kept as a bare pointer and must outlive the guard, as a string literal does.
  EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // A variable that was unset before is unset again, not left as an empty string.
  ~EnvGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PicturesFolder, FollowsTheXdgUserDirsRules) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  const fs::path home = fs::temp_directory_path() / ("pictures-home-" + std::to_string(::getpid()));
  fs::create_directories(home / ".config");
  const struct {
    const char* what;
    std::optional<std::string> env;   // XDG_PICTURES_DIR
    std::optional<std::string> line;  // the line in ~/.config/user-dirs.dirs
    fs::path expected;
  } cases[] = {
      {"nothing set", std::nullopt, std::nullopt, home / "Pictures"},
      {"environment", "/srv/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/shots"},
      {"relative environment ignored", "shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
       home / "Bilder"},
      {"file under home", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home / "Bilder"},
      {"file absolute", std::nullopt, "XDG_PICTURES_DIR=\"/data/pics\"", "/data/pics"},
      {"file relative ignored", std::nullopt, "XDG_PICTURES_DIR=\"pics\"", home / "Pictures"},
      {"file unterminated", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/x", home / "Pictures"},
  };
  // The $HOME in the file's lines has to resolve to this folder, and with XDG_CONFIG_HOME cleared
  // the lookup falls back to .config beneath it.
  const EnvGuard homeGuard("HOME", home.string());
  const EnvGuard configGuard("XDG_CONFIG_HOME", std::nullopt);
  for (const auto& c : cases) {
    const EnvGuard envGuard("XDG_PICTURES_DIR", c.env);
    // Cases without a line need the file to be absent, not left over from the case before.
    fs::remove(home / ".config" / "user-dirs.dirs");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the lookup reads it.
    if (c.line)
      std::ofstream(home / ".config" / "user-dirs.dirs")
          << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          << *c.line << "\n";
    EXPECT_EQ(userPicturesFolder(), c.expected) << c.what;
  }
  fs::remove_all(home);
}

TEST(PicturesFolder, NewScreenshotFilesAreFreshAndTheFolderIsMade) {
  const fs::path dir = fs::temp_directory_path() / ("pictures-new-" + std::to_string(::getpid()));
  // An earlier run that had the same process id may have left files here.
  fs::remove_all(dir);
  std::string error;
  const fs::path first = newScreenshotFile(dir / "a" / "b", error);
  ASSERT_FALSE(first.empty()) << error;
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
  EXPECT_EQ(first.extension(), ".png");
  // Occupies the first name, so the next call has to come up with another even within the same
  // moment.
  std::ofstream(first) << "taken";
  const fs::path second = newScreenshotFile(dir / "a" / "b", error);
  EXPECT_NE(second, first);

  // A plain file where the folder should be makes creating it impossible: the result must be an
  // empty path and an error naming the file.
  std::ofstream(dir / "file") << "not a folder";
  error.clear();
  EXPECT_TRUE(newScreenshotFile(dir / "file", error).empty());
  EXPECT_NE(error.find("file"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
