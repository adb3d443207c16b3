#pragma once
// Key names in input scripts and the engine's names for them. A script names every key a window
// reports in one word, in any case ("Up", "PageUp", "LeftShift", "GamepadDpUp", "F3", "g");
// the engine's names are lower case and may hold a blank ("left shift", "gamepad dpup").
#include <optional>
#include <string>
#include <string_view>

// The engine's name of a script's key, or nothing when no window reports such a key.
std::optional<std::string> engineKeyName(std::string_view scriptName);

// The script's name of an engine key (the recorder writes these), or nothing for a key no
// script can name.
std::optional<std::string> scriptKeyName(std::string_view engineName);

// For messages: the keys a script may name.
extern const char* const kScriptKeysHelp;
