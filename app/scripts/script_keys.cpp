/*
 * Translates key names between scripts and the engine, both ways, from one table. engineKeyName
 * folds case and separators away, then tries the aliases, the table, and last single letters,
 * digits and function keys; scriptKeyName matches the engine's name exactly. What scriptKeyName
 * gives for a table key is turned back into the same engine name by engineKeyName, so new rows
 * must stay distinct after folding.
 */
#include "app/scripts/script_keys.hpp"

#include <cctype>
#include <cstdlib>

namespace {

// Keys whose script name is not simply the engine's name: the engine's name, then the script's.
constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"space", "Space"},
    {"escape", "Escape"},
    {"return", "Return"},
    {"backspace", "Backspace"},
    {"tab", "Tab"},
    {"pageup", "PageUp"},
    {"pagedown", "PageDown"},
    {"left shift", "LeftShift"},
    {"right shift", "RightShift"},
    {"gamepad a", "GamepadA"},
    {"gamepad b", "GamepadB"},
    {"gamepad x", "GamepadX"},
    {"gamepad y", "GamepadY"},
    {"gamepad leftshoulder", "GamepadLeftShoulder"},
    {"gamepad rightshoulder", "GamepadRightShoulder"},
    {"gamepad dpup", "GamepadDpUp"},
    {"gamepad dpdown", "GamepadDpDown"},
    {"gamepad dpleft", "GamepadDpLeft"},
    {"gamepad dpright", "GamepadDpRight"},
    {"gamepad start", "GamepadStart"},
};

// Other names scripts have used for the same keys.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {{"enter", "return"},
                                                                      {"esc", "escape"}};

// Lower case, without the separators a writer may put between words.
std::string folded(std::string_view name) {
  std::string out;
  for (const char c : name)
    if (c != '_' && c != '-' && c != ' ')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isFunctionKey(const std::string& lower) {
  if (lower.size() < 2 || lower.size() > 3 || lower[0] != 'f') return false;
  // atoi skips over leading zeros and ignores what follows the digits, so the name is rebuilt and
  // compared: "f01" gives 1, but "f1" differs from it and the name is refused.
  const int n = std::atoi(lower.c_str() + 1);
  return n >= 1 && n <= 12 && lower == "f" + std::to_string(n);
}

bool isLetterOrDigit(const std::string& lower) {
  return lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]));
}

}  // namespace

// Kept by hand: a key added to kNamed has to be added here too for the messages to list it.
const char* const kScriptKeysHelp =
    "Up, Down, Left, Right, Space, Escape, Return, Backspace, Tab, PageUp, PageDown, LeftShift, "
    "RightShift, a letter or digit, F1 to F12, GamepadA, B, X, Y, LeftShoulder, RightShoulder, "
    "DpUp, DpDown, DpLeft, DpRight, Start";

std::optional<std::string> engineKeyName(std::string_view scriptName) {
  const std::string lower = folded(scriptName);
  // Aliases are compared as written, so they must already be in folded form: "Esc" folds to "esc"
  // and gives "escape".
  for (const auto& [alias, engineName] : kAliases)
    if (lower == alias) return std::string(engineName);
  // The table's script names are folded as well: "left_shift" and "LeftShift" both become
  // "leftshift" and give "left shift".
  for (const auto& [engineName, script] : kNamed)
    if (lower == folded(script)) return std::string(engineName);
  if (isLetterOrDigit(lower) || isFunctionKey(lower)) return lower;
  return std::nullopt;
}

std::optional<std::string> scriptKeyName(std::string_view engineName) {
  for (const auto& [name, script] : kNamed)
    if (engineName == name) return std::string(script);
  const std::string name(engineName);
  if (isLetterOrDigit(name)) return name;
  if (isFunctionKey(name)) return "F" + name.substr(1);
  return std::nullopt;
}
