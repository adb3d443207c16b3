/*
 * Turns script text into checked events sorted by frame, along with a list of errors.
 * parseInputScript goes line by line: it cuts comments, reads frame and verb, gathers the
 * arguments and checks their form, so that ScriptPlayer can convert numbers and use key names as
 * they stand. A bad line adds one error and no event, and reading goes on, so one pass reports
 * each bad line. readInputScript does this for a file and hands on a script only when no line
 * failed.
 */
#include "app/scripts/input_script.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "app/scripts/script_keys.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/util/log.hpp"
#include "platform/util/text_file.hpp"

namespace {
// Verb, and the number of arguments it takes (-1: one or more, the last one may hold blanks).
const std::map<std::string, std::pair<int, int>, std::less<>> kVerbs = {
    {"axis", {2, 2}},  {"key", {2, 2}},       {"pointer", {3, 4}},
    {"press", {1, 1}}, {"hold", {1, 1}},      {"release", {1, 1}},
    {"call", {1, 2}},  {"timescale", {1, 1}}, {"quit", {0, 0}},
};

// A number that a float holds as a finite value ("inf", "nan" and 1e39 are not).
bool isNumber(const std::string& s) {
  // strtod stops at the first character it cannot use, so "1.5x" leaves end short of the string's
  // end and is refused. For an empty string end is both start and end, hence the separate test.
  // 1e39 is finite as a double; only the comparison with the float maximum refuses it.
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v) &&
         std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool isPointerId(const std::string& s) {
  // from_chars takes no leading blank or plus sign, and the end test refuses "1.5", where it stops
  // at the point.
  int id = -1;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
  return ec == std::errc() && ptr == s.data() + s.size() && id >= 0 && id <= kMaxScriptPointer;
}

// A word of the script in quotes, cut short: messages stay one readable line.
std::string shown(const std::string& word) {
  // A word of 41 characters becomes its first 37 and three dots, so at most 40 stand between the
  // quotes.
  if (word.size() <= 40) return "\"" + word + "\"";
  return "\"" + word.substr(0, 37) + "...\"";
}

}  // namespace

ParsedScript parseInputScript(std::string_view label, std::string_view text) {
  ParsedScript out;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The cut comes before the words are split, so a # ends the line even inside a call's
    // argument.
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frameText;
    if (!(words >> frameText)) continue;
    auto fail = [&](const std::string& what) {
      out.errors.push_back(std::string(label) + ":" + std::to_string(number) + ": " + what);
    };
    ScriptEvent e;
    e.line = number;
    const auto [ptr, ec] =
        std::from_chars(frameText.data(), frameText.data() + frameText.size(), e.frame);
    if (ec != std::errc() || ptr != frameText.data() + frameText.size() || e.frame < 1) {
      fail("expected a frame number (1 or more) at the start, got " + shown(frameText));
      continue;
    }
    if (!(words >> e.verb)) {
      fail("expected a verb after the frame number");
      continue;
    }
    auto verb = kVerbs.find(e.verb);
    if (verb == kVerbs.end()) {
      fail("unknown verb " + shown(e.verb) +
           " (axis, key, pointer, press, hold, release, call, timescale, quit)");
      continue;
    }
    std::string word;
    if (e.verb == "call") {
      if (words >> word) e.args.push_back(word);
      // What follows the target is taken unsplit, so {"a": 1} stays one argument with its blank.
      // Only the ends are trimmed, including the carriage return that a CRLF line can leave.
      std::string rest;
      std::getline(words, rest);
      const auto first = rest.find_first_not_of(" \t");
      if (first != std::string::npos)
        e.args.push_back(rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1));
    } else {
      while (words >> word)
        e.args.push_back(word);
    }
    const auto [minArgs, maxArgs] = verb->second;
    // This has to come before the checks below, which index args without looking at its size.
    if (static_cast<int>(e.args.size()) < minArgs || static_cast<int>(e.args.size()) > maxArgs) {
      fail("\"" + e.verb + "\" takes " + std::to_string(minArgs) +
           (minArgs == maxArgs ? "" : " to " + std::to_string(maxArgs)) + " argument(s)");
      continue;
    }
    if (e.verb == "axis" && e.args[1] != "release" && !isNumber(e.args[1])) {
      fail("axis value must be a number or release, got " + shown(e.args[1]));
      continue;
    }
    if (e.verb == "key" && e.args[1] != "down" && e.args[1] != "up") {
      fail("key state must be down or up, got " + shown(e.args[1]));
      continue;
    }
    if (e.verb == "key") {
      auto key = engineKeyName(e.args[0]);
      if (!key) {
        fail("unknown key " + shown(e.args[0]) + " (" + kScriptKeysHelp + ")");
        continue;
      }
      // The event carries the engine's name from here on: LeftShift becomes "left shift", which
      // the player passes on as it is.
      e.args[0] = *key;
    }
    if (e.verb == "pointer" && ((e.args[0] != "down" && e.args[0] != "drag" && e.args[0] != "up") ||
                                !isNumber(e.args[1]) || !isNumber(e.args[2]) ||
                                (e.args.size() == 4 && !isPointerId(e.args[3])))) {
      fail("expected pointer down|drag|up X Y [ID], ID a finger from 0 to " +
           std::to_string(kMaxScriptPointer));
      continue;
    }
    if (e.verb == "timescale" &&
        (!isNumber(e.args[0]) || std::strtod(e.args[0].c_str(), nullptr) < 0)) {
      fail("timescale must be a finite number of 0 or more, got " + shown(e.args[0]));
      continue;
    }
    if (e.verb == "call" && e.args[0].find(':') == std::string::npos) {
      fail("expected call PATH:KIND.OPERATION [ARG]");
      continue;
    }
    // Refused while reading, before ScriptPlayer::call parses the argument as JSON.
    if (e.verb == "call" && e.args.size() > 1 && pointerBeyondDepth(e.args[1])) {
      fail("the argument nests deeper than " + std::to_string(kMaxJsonDepth) +
           " arrays and objects");
      continue;
    }
    out.events.push_back(std::move(e));
  }
  // The player stops at the first event of a later frame, so it needs this order. Lines for frames
  // 5, 3, 5 come out as 3, 5, 5, and the stable sort keeps a down ahead of its up within one
  // frame.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return out;
}

std::optional<ParsedScript> readInputScript(const std::filesystem::path& file) {
  std::string text, error;
  if (!readTextFile(file, &text, &error)) {
    Log::error("the input script " + file.string() + " " + error);
    return std::nullopt;
  }
  ParsedScript script = parseInputScript(file.string(), text);
  if (!script.errors.empty()) {
    for (const auto& e : script.errors)
      Log::error(e);
    return std::nullopt;
  }
  return script;
}
