/*
 * Turns script text into events sorted by frame, plus one message for each rejected line. A line
 * is cut at '#', split into a frame number, a verb and arguments, then checked against the table
 * of argument counts and against rules for single verbs. A line that breaks a rule adds an error
 * instead of an event and parsing goes on, so one pass reports faults from the whole text. Callers
 * must look at the errors before they use the events, since the good lines are returned either
 * way.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace {
// Verb, and the number of arguments it takes (-1: one or more, the last one may hold blanks).
const std::map<std::string, std::pair<int, int>, std::less<>> kVerbs = {
    {"axis", {2, 2}},  {"key", {2, 2}},       {"pointer", {3, 3}},
    {"press", {1, 1}}, {"hold", {1, 1}},      {"release", {1, 1}},
    {"call", {1, 2}},  {"timescale", {1, 1}}, {"quit", {0, 0}},
};

// The parse must use up the whole string: "12" passes, "12px" stops at the p and fails. The empty
// check is needed because strtod then leaves `end` at the start, which is also the end of an empty
// string.
bool isNumber(const std::string& s) {
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

ParsedScript parseInputScript(std::string_view label, std::string_view text) {
  ParsedScript out;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frameText;
    // A blank or comment-only line is no error. It has been counted already, so later messages
    // still give the right line.
    if (!(words >> frameText)) continue;
    auto fail = [&](const std::string& what) {
      out.errors.push_back(std::string(label) + ":" + std::to_string(number) + ": " + what);
    };
    ScriptEvent e;
    e.line = number;
    const auto [ptr, ec] =
        std::from_chars(frameText.data(), frameText.data() + frameText.size(), e.frame);
    // from_chars stops quietly at the first character it can't use: "12a" gives 12 with `ptr` on
    // the a, so the end must be compared too.
    if (ec != std::errc() || ptr != frameText.data() + frameText.size() || e.frame < 1) {
      fail("expected a frame number (1 or more) at the start, got \"" + frameText + "\"");
      continue;
    }
    if (!(words >> e.verb)) {
      fail("expected a verb after the frame number");
      continue;
    }
    auto verb = kVerbs.find(e.verb);
    if (verb == kVerbs.end()) {
      fail("unknown verb \"" + e.verb +
           "\" (axis, key, pointer, press, hold, release, call, timescale, quit)");
      continue;
    }
    std::string word;
    // The rest of a call line is one argument with its inner blanks kept: `5 call /a:B.c  two
    // words` gives "/a:B.c" and "two words".
    if (e.verb == "call") {
      if (words >> word) e.args.push_back(word);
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
    if (static_cast<int>(e.args.size()) < minArgs || static_cast<int>(e.args.size()) > maxArgs) {
      fail("\"" + e.verb + "\" takes " + std::to_string(minArgs) +
           (minArgs == maxArgs ? "" : " to " + std::to_string(maxArgs)) + " argument(s)");
      continue;
    }
    // The count check has passed by here, so these rules may index the arguments their verb
    // requires.
    if (e.verb == "axis" && !isNumber(e.args[1])) {
      fail("axis value must be a number, got \"" + e.args[1] + "\"");
      continue;
    }
    if (e.verb == "key" && e.args[1] != "down" && e.args[1] != "up") {
      fail("key state must be down or up, got \"" + e.args[1] + "\"");
      continue;
    }
    if (e.verb == "pointer" && ((e.args[0] != "down" && e.args[0] != "drag" && e.args[0] != "up") ||
                                !isNumber(e.args[1]) || !isNumber(e.args[2]))) {
      fail("expected pointer down|drag|up X Y");
      continue;
    }
    if (e.verb == "timescale" &&
        (!isNumber(e.args[0]) || std::strtod(e.args[0].c_str(), nullptr) < 0)) {
      fail("timescale must be a number of 0 or more, got \"" + e.args[0] + "\"");
      continue;
    }
    if (e.verb == "call" && e.args[0].find(':') == std::string::npos) {
      fail("expected call PATH:KIND.OPERATION [ARG]");
      continue;
    }
    out.events.push_back(std::move(e));
  }
  // The sort must be stable: events of one frame keep the order of their lines, so a press written
  // before a release stays before it.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return out;
}
