// --help and the README's option table, both written from the option table.
#include <sstream>

#include "app/cli/command_line.hpp"

namespace {

constexpr const char* kModes =
    R"(usage:
  parking [OPTION...]
      open the game window on --scene (default "menu"); F12 saves a screenshot; play with the
      mouse or touch on the on-screen controls, or with keys: Up/W throttle, Down/S brake,
      Left/Right or A/D steer, G gear; arrows/Tab move between buttons, Enter presses, Escape
      goes back or pauses; a gamepad's triggers or left stick drive and steer, Y changes gear,
      A presses, B goes back, the shoulders step the level carousel
  parking --headless --scene NAME|FILE.json --frames N [OPTION...]
      run N frames with no window or sound (downloads do run); print the trace as JSON lines
  parking [--assets DIR] --check-scene FILE...
  parking [--assets DIR] --check-level NAME...
  parking --help
)";

// Counts the indent too, so with kIndent 6 there are 90 columns left for words.
constexpr int kTextWidth = 96;
constexpr int kIndent = 6;

const char* heading(OptionRuns runs) {
  switch (runs) {
    case OptionRuns::Every:
      return "options for every mode:";
    case OptionRuns::WindowAndHeadless:
      return "window and headless runs:";
    case OptionRuns::Window:
      return "the window:";
    case OptionRuns::Headless:
      return "headless runs:";
    case OptionRuns::Check:
      return "checks:";
  }
  return "";
}

const char* runsColumn(OptionRuns runs) {
  switch (runs) {
    case OptionRuns::Every:
      return "every mode";
    case OptionRuns::WindowAndHeadless:
      return "window, headless";
    case OptionRuns::Window:
      return "window";
    case OptionRuns::Headless:
      return "headless";
    case OptionRuns::Check:
      return "checks";
  }
  return "";
}

// A switch is its name alone; other options read as "--frames N". Both the help text and the
// README table use this form.
std::string synopsis(const Option& o) {
  return o.value.empty() ? std::string(o.name) : std::string(o.name) + " " + std::string(o.value);
}

// The text in lines of at most kTextWidth columns, each indented.
void wrap(std::ostringstream& out, std::string_view text) {
  // 0 means that the line has no word yet. After the first word the column is above kIndent, so it
  // cannot be mistaken for a new line.
  std::size_t column = 0;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    // At column 90 a word of 5 letters still fits (90 + 1 + 5 = 96) and one of 6 starts a new
    // line. A word too long for a whole line is written unbroken on its own, as the test is
    // skipped at column 0.
    if (column > 0 && column + 1 + word.size() > kTextWidth) {
      out << '\n';
      column = 0;
    }
    if (column == 0) {
      out << std::string(kIndent, ' ') << word;
      column = kIndent + word.size();
    } else {
      out << ' ' << word;
      column += 1 + word.size();
    }
  }
  out << '\n';
}

// A Markdown table cell's text: pipes escaped.
std::string cell(std::string_view text) {
  // An unescaped pipe would end the cell, even between backticks: "30|60|display" becomes
  // "30\|60\|display".
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string helpText() {
  std::ostringstream out;
  out << kModes;
  // This list sets the order of the groups; within one, options keep the table's order. A new
  // OptionRuns value has to be added here as well as to heading, or its options would be absent
  // from --help.
  for (OptionRuns runs : {OptionRuns::Every, OptionRuns::WindowAndHeadless, OptionRuns::Window,
                          OptionRuns::Headless, OptionRuns::Check}) {
    out << heading(runs) << '\n';
    for (const Option& o : commandLineOptions()) {
      if (o.runs != runs) continue;
      out << "  " << synopsis(o) << '\n';
      wrap(out, o.help);
    }
  }
  return out.str();
}

// One row per option in the table's own order, not grouped as in --help; the middle column carries
// the mode instead.
std::string optionTableMarkdown() {
  std::ostringstream out;
  out << "| option | runs | what it does |\n|---|---|---|\n";
  for (const Option& o : commandLineOptions())
    out << "| `" << cell(synopsis(o)) << "` | " << runsColumn(o.runs) << " | " << cell(o.help)
        << " |\n";
  return out.str();
}
