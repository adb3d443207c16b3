// The option table: the parser takes every option it lists, and the README shows the same table.
// The messages for refused values are checked on the real binary (headless_runner_test,
// runner_options_test).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/log_file.hpp"

namespace {

// A value each option accepts.
std::string acceptedValue(const Option& o) {
  // An empty value name marks an option that takes no value.
  if (o.value.empty()) return {};
  if (o.name == "--assets") return PARKING_TEST_DATA_DIR;
  if (o.name == "--size") return "640x360";
  if (o.name == "--frame-cap") return "30";
  if (o.name == "--frames" || o.name == "--seed" || o.name == "--dpi") return "7";
  if (o.name == "--dt") return "0.02";
  // A path in the temp folder, so that a log opened by the parser does not land in the working
  // directory.
  if (o.name == "--log") return (std::filesystem::temp_directory_path() / "cli_test.log").string();
  // The remaining options are taken to accept any text. A new option with a stricter value needs
  // its own line above, or the table test fails on it.
  return "x";
}

TEST(CommandLine, TakesEveryOptionOfTheTable) {
  for (const Option& o : commandLineOptions()) {
    // Such an option would swallow the arguments after it; the next test covers that behaviour.
    if (o.takesTheRest) continue;
    SCOPED_TRACE(std::string(o.name));
    std::vector<std::string> args{"--headless", "--scene", "demo", "--frames", "1"};
    // An option for window runs is tried alone, without --headless and the scene and frame count
    // that go with it.
    if (o.runs == OptionRuns::Window) args = {};
    args.push_back(std::string(o.name));
    if (!o.value.empty()) args.push_back(acceptedValue(o));
    // Fresh objects for each option, so nothing parsed in one round reaches the next. The log is
    // declared first and so outlives the line that points to it.
    LogFile log;
    CommandLine line;
    line.logFile = &log;
    EXPECT_EQ(parseCommandLine(args, line), "");
  }
}

// An empty result means success, anything else is the message. The same --bogus is kept as a file
// name after --check-scene and ignored after -h.
TEST(CommandLine, ChecksTakeEveryArgumentAfterThemAndHelpStopsReading) {
  CommandLine checks;
  EXPECT_EQ(parseCommandLine({"--check-scene", "a.json", "--bogus"}, checks), "");
  EXPECT_EQ(checks.checkFiles, (std::vector<std::string>{"a.json", "--bogus"}));
  CommandLine help;
  EXPECT_EQ(parseCommandLine({"-h", "--bogus"}, help), "");
  EXPECT_TRUE(help.help);
  CommandLine missing;
  EXPECT_EQ(parseCommandLine({"--scene"}, missing), "--scene needs a value");
}

TEST(CommandLine, HelpListsEveryOption) {
  const std::string help = helpText();
  // The line break and two spaces tie the name to the start of a row, so a mention inside another
  // option's description does not count.
  for (const Option& o : commandLineOptions())
    EXPECT_NE(help.find("\n  " + std::string(o.name)), std::string::npos) << o.name;
}

// The README's table sits between two marker lines and is the option table's, row for row.
TEST(CommandLine, ReadmeTableIsTheOptionTable) {
  const auto readme = std::filesystem::path(PARKING_ASSET_DIR).parent_path() / "README.md";
  std::ifstream in(readme);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // This marker includes its line break, so the compared text starts with the table's first row
  // and must match it byte for byte up to the end marker.
  const std::string begin = "<!-- options: written from app/cli/command_line.cpp -->\n";
  const std::string end = "<!-- end of options -->";
  const auto from = all.find(begin);
  const auto to = all.find(end);
  ASSERT_NE(from, std::string::npos) << readme << " has no line " << begin;
  ASSERT_NE(to, std::string::npos) << readme << " has no line " << end;
  const std::string table = optionTableMarkdown();
  if (all.substr(from + begin.size(), to - from - begin.size()) == table) return;
  // Only a mismatch gets here: the expected table is written to the working directory, ready to be
  // pasted into the README.
  const auto written = std::filesystem::current_path() / "readme_options.md";
  std::ofstream(written) << table;
  ADD_FAILURE() << "the README's option table is not the option table's; put " << written
                << " between the markers";
}

}  // namespace
