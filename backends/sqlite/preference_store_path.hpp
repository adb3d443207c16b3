#pragma once
#include <filesystem>

// Where the game keeps its store: $XDG_DATA_HOME/parking/store.sqlite when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/parking/store.sqlite, else ./parking-store.sqlite.
std::filesystem::path defaultPreferenceStorePath();
