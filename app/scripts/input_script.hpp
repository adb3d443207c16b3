#pragma once
// The headless runner's input script: one event a line, "FRAME VERB ARGS", with blank lines and
// "#" comments. Frames count from 1; an event of frame F is applied just before frame F runs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `pointer` lines name the mouse (0, the default) or a finger (1, 2, ...) up to this id; the
// runner's own presses and the key controls use ids above it.
constexpr int kMaxScriptPointer = 99;

struct ScriptEvent {
  long frame = 0;
  std::string verb;  // axis, key, pointer, press, hold, release, call, timescale, quit
  std::vector<std::string>
      args;  // the rest of the line, split on blanks (call keeps its ARG whole)
  int line = 0;
};

struct ParsedScript {
  std::vector<ScriptEvent> events;  // sorted by frame, file order kept within a frame
  std::vector<std::string> errors;  // "FILE:LINE: what"
};

ParsedScript parseInputScript(std::string_view label, std::string_view text);

// Reads and parses the script file; a file that cannot be read or that has errors is logged
// (one line each) and gives nothing.
std::optional<ParsedScript> readInputScript(const std::filesystem::path& file);
