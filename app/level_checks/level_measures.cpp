/*
 * Measures how much room a winning solution leaves, by playing changed copies of it. measureLevel
 * plays the script once as written and goes on if that wins in the best slot; then it picks out
 * groups of events, the turns and the final stop, and moves one group at a time earlier or later
 * until the win is lost. The groups are lists of indices into the parsed script, which therefore
 * must not be reordered while they are in use; shifted works on a copy. The frames at which turns
 * start also feed the screen rules, and measuresTable lays out the results as text.
 */
#include "app/level_checks/level_measures.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/level_checks/screen_rules.hpp"

namespace {

std::string lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Matches the end of the path, so "throttlePedal" fits "/Canvas/controls/throttlePedal". The size
// test comes first because the subtraction is unsigned and would wrap for a shorter path.
bool named(const ScriptEvent& e, const char* suffix) {
  if (e.args.empty()) return false;
  const std::string& path = e.args.front();
  const std::string end = suffix;
  return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
}

// Just the script's key is made lower case, so the names in `keys` must be written in lower case.
bool keyIs(const ScriptEvent& e, std::initializer_list<const char*> keys) {
  if (e.verb != "key" || e.args.empty()) return false;
  const std::string key = lower(e.args.front());
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// Both "down" and "up" of a steering key count, so a turn moves with its end as well as its start.
bool steers(const ScriptEvent& e) {
  return e.verb == "pointer" || keyIs(e, {"left", "right", "a", "d"}) ||
         (e.verb == "axis" && !e.args.empty() && e.args.front() == "Horizontal");
}

// In `key up up` the first word is the key and the second its state; `key up down` presses the
// throttle and doesn't match.
bool releasesThrottle(const ScriptEvent& e) {
  return (e.verb == "release" && named(e, "throttlePedal")) ||
         (keyIs(e, {"up", "w"}) && e.args.size() > 1 && lower(e.args[1]) == "up");
}

// Pressing and letting go both count, so a shift moves the braking as a whole and keeps its
// length.
bool brakes(const ScriptEvent& e) {
  return ((e.verb == "hold" || e.verb == "release") && named(e, "brakePedal")) ||
         keyIs(e, {"down", "s"});
}

// The turns of the solution, each a run of steering events no more than 2 frames apart, from
// the start of play on (earlier pointer events press the Ready button).
std::vector<std::vector<std::size_t>> turns(const ParsedScript& s, long playFrame) {
  std::vector<std::vector<std::size_t>> out;
  long last = -100;
  for (std::size_t i = 0; i < s.events.size(); ++i) {
    const ScriptEvent& e = s.events[i];
    if (e.frame < playFrame || !steers(e)) continue;
    // The gap is measured from the previous steering event, not from the turn's start: frames 100,
    // 102 and 105 give one turn of 100 and 102 and a second from 105. This needs events in frame
    // order, as the parser leaves them.
    if (out.empty() || e.frame - last > 2) out.emplace_back();
    out.back().push_back(i);
    last = e.frame;
  }
  return out;
}

// The final stop: the last release of the throttle and the braking after it.
std::vector<std::size_t> finalStop(const ParsedScript& s) {
  std::vector<std::size_t> out;
  // The index is tested before it is lowered, so the loop visits index 0 and then ends, though the
  // type is unsigned.
  for (std::size_t i = s.events.size(); i-- > 0;) {
    if (releasesThrottle(s.events[i])) {
      out.push_back(i);
      for (std::size_t j = i + 1; j < s.events.size(); ++j)
        if (brakes(s.events[j])) out.push_back(j);
      break;
    }
  }
  return out;
}

// The frames are changed before the sort, while the indices still fit. Frames stop at 1, the
// lowest the parser accepts: frame 3 moved by -5 becomes 1. The stable sort keeps script order
// where a moved event lands on the frame of another.
ParsedScript shifted(const ParsedScript& s, const std::vector<std::size_t>& which, long by) {
  ParsedScript out = s;
  for (std::size_t i : which)
    out.events[i].frame = std::max(1L, out.events[i].frame + by);
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return out;
}

// Tries shifts of 1, 2, 3 and so on for each side and stops at the first that doesn't win in the
// best slot. If -1 and -2 win and -3 doesn't, `earlier` is 2, even if -4 would win again. A try is
// a whole run of the level, so one window costs up to 24 runs.
ShiftWindow windowOf(const std::string& level, const ParsedScript& s,
                     const std::vector<std::size_t>& which, const std::string& label,
                     const RuntimeOptions& runtime) {
  ShiftWindow w;
  w.found = !which.empty();
  if (!w.found) return w;
  for (const int side : {-1, 1}) {
    int k = 0;
    while (
        k < kMaxShiftFrames &&
        playSolution(level, shifted(s, which, side * (k + 1)), label, runtime, false).wonInBest())
      ++k;
    (side < 0 ? w.earlier : w.later) = k;
  }
  return w;
}

// A window of 3 earlier and 12 later reads "-3/+12+": the last plus says that the search stopped
// at its limit, not at a loss.
std::string windowText(const ShiftWindow& w) {
  if (!w.found) return "-";
  auto side = [](int k) { return std::to_string(k) + (k >= kMaxShiftFrames ? "+" : ""); };
  return "-" + side(w.earlier) + "/+" + side(w.later);
}

std::string fixed(double v, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

}  // namespace

LevelMeasures measureLevel(const std::string& level, const std::string& label,
                           const std::string& text, const RuntimeOptions& runtime) {
  LevelMeasures m;
  m.level = level;
  const ParsedScript script = parseInputScript(label, text);
  if (!script.errors.empty()) return m;
  m.outcome = playSolution(level, script, label, runtime, true);
  // The windows count frames away from a win in the best slot, so without one they would mean
  // nothing. The outcome is still returned and gives the table its "no win" row.
  if (!m.outcome.wonInBest()) return m;

  for (const auto& turn : turns(script, m.outcome.playFrame)) {
    const ShiftWindow w = windowOf(level, script, turn, label, runtime);
    // The first turn is copied whole because the default of 0 would win every minimum below. The
    // two sides are then narrowed apart: turns of 5/3 and 2/7 give 2/3, which may fit neither turn
    // by itself.
    if (!m.steering.found) m.steering = w;
    m.steering.earlier = std::min(m.steering.earlier, w.earlier);
    m.steering.later = std::min(m.steering.later, w.later);
  }
  m.stop = windowOf(level, script, finalStop(script), label, runtime);

  for (const std::string& name : m.outcome.challenge) {
    const auto it = std::find_if(m.outcome.approaches.begin(), m.outcome.approaches.end(),
                                 [&](const auto& a) { return a.first == name; });
    // A challenge name that has no entry among the approaches is passed over without a message.
    if (it != m.outcome.approaches.end() && it->second > kChallengeMetres)
      m.problems.push_back(level + ": the solution passes " + name +
                           ", which the level is about, " + fixed(it->second, 2) +
                           " m off (more than " + fixed(kChallengeMetres, 1) + " m)");
  }
  const auto turnsFound = turns(script, m.outcome.playFrame);
  // The first steering event of the last turn, or the start of play when the solution doesn't
  // steer.
  const long commit =
      turnsFound.empty() ? m.outcome.playFrame : script.events[turnsFound.back().front()].frame;
  for (const std::string& p : screenRuleProblems(level, label, text, commit, runtime))
    m.problems.push_back(level + ": " + p);
  return m;
}

std::string measuresTable(const std::vector<LevelMeasures>& levels) {
  std::string out =
      "level     | solution | limit  | steering  | stop      | nearest obstacle     | idea\n"
      "----------|----------|--------|-----------|-----------|----------------------|-----\n";
  // Fills up to the column's width but doesn't cut, so a longer name pushes the rest of its row to
  // the right.
  auto pad = [](std::string s, std::size_t n) {
    if (s.size() < n) s.append(n - s.size(), ' ');
    return s;
  };
  for (const LevelMeasures& m : levels) {
    const SolutionOutcome& o = m.outcome;
    const double seconds = o.playSeconds();
    std::string nearest = "-";
    // The first entry that isn't a wall is taken as the nearest, so this column depends on the
    // approaches being listed closest first.
    for (const auto& [name, metres] : o.approaches)
      if (name.rfind("wall", 0) != 0) {
        nearest = name + " " + fixed(metres, 2);
        break;
      }
    // The limit is shown as a multiple of the solution's time: 60 s against 24 s gives "2.50x".
    // The test for more than 0 seconds keeps the division valid.
    out += pad(m.level, 10) + "| " +
           pad(o.wonInBest() ? fixed(seconds, 2) + " s" : std::string("no win"), 9) + "| " +
           pad(o.timeLimit > 0 && seconds > 0 ? fixed(o.timeLimit / seconds, 2) + "x" : "-", 7) +
           "| " + pad(windowText(m.steering), 10) + "| " + pad(windowText(m.stop), 10) + "| " +
           pad(nearest, 21) + "| " + o.idea + "\n";
  }
  out += "\nclosest approach of the solution to each obstacle, metres (* the level's challenge):\n";
  for (const LevelMeasures& m : levels) {
    out += "  " + m.level;
    for (const auto& [name, metres] : m.outcome.approaches) {
      const bool challenge = std::find(m.outcome.challenge.begin(), m.outcome.challenge.end(),
                                       name) != m.outcome.challenge.end();
      out += " " + name + (challenge ? "*" : "") + " " + fixed(metres, 2);
    }
    out += "\n";
  }
  return out;
}
