#pragma once
// Where the player's screenshots go: the user's pictures folder by the XDG user-dirs rules.
#include <filesystem>
#include <string>

// XDG_PICTURES_DIR from the environment, else its entry in $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config/user-dirs.dirs), else ~/Pictures. Relative settings are ignored, as the rules say.
std::filesystem::path userPicturesFolder();

// A new file name for a screenshot in `folder` ("screenshot-YYYYmmdd-HHMMSS.png", with "-2",
// "-3"... when that second already has one). Creates the folder; empty with the reason in
// `error` when it cannot.
std::filesystem::path newScreenshotFile(const std::filesystem::path& folder, std::string& error);
