#pragma once
// The command line: one table of options (kOptions in command_line.cpp) parses the arguments,
// writes --help and the README's option table (a test holds the README to it).
#include <string>
#include <string_view>
#include <vector>

#include "app/runners/headless_runner.hpp"
#include "app/runners/window_runner.hpp"

class LogFile;

// Everything the arguments asked for. The runs' own options are filled in directly.
struct CommandLine {
  HeadlessOptions headless;
  WindowRunOptions window;
  bool help = false;
  bool headlessMode = false;
  bool framesGiven = false;
  bool checkingScenes = false;
  bool checkingLevels = false;
  bool verbose = false;
  std::vector<std::string> checkFiles;
  std::vector<std::string> checkLevels;
  LogFile* logFile = nullptr;  // --log opens it as soon as it is read
};

// Where an option has an effect: the help text groups the options by it.
enum class OptionRuns { Every, Window, Headless, WindowAndHeadless, Check };

struct Option {
  std::string_view name;   // "--frames"
  std::string_view value;  // "N"; empty for a switch
  OptionRuns runs;
  std::string_view help;  // one paragraph, shown by --help and in the README
  // Stores the value (empty for a switch); returns a message for the player when it is refused.
  std::string (*apply)(CommandLine& line, const std::string& value);
  // The option takes every argument after it (--check-scene FILE...).
  bool takesTheRest = false;
};

const std::vector<Option>& commandLineOptions();

// Reads the arguments after the program's name into `line`; a message saying what is wrong
// when they cannot be run, empty when they can.
std::string parseCommandLine(const std::vector<std::string>& args, CommandLine& line);

// The --help text: how each mode is called, then every option of the table by where it works.
std::string helpText();

// The README's table of options (a Markdown table, one row per option).
std::string optionTableMarkdown();
