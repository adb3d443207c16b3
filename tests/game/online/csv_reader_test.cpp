// Splitting catalogue text: the line rules, their agreement with the regular expression they
// come from, the grid and its debug output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/runners/runtime.hpp"
#include "game/online/csv_reader.hpp"
#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

namespace {

using Fields = std::vector<std::string>;

// The expression the line rules are written from, with named groups x and only named groups
// capturing.
const std::string kNamedExpression =
    R"re((((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?))re";

// The same expression for std::regex, which has no named groups: each (?<x> becomes a numbered
// group and every other group stops capturing. Groups 1, 2 and 3 are then the three x's.
std::string numberedForm(const std::string& named) {
  std::string out;
  for (std::size_t i = 0; i < named.size(); ++i) {
    // The four characters skipped here and the loop's own step pass over the whole five-character
    // group opening.
    if (named.compare(i, 5, "(?<x>") == 0) {
      out += '(';
      i += 4;
    } else if (named[i] == '(' && (i + 1 >= named.size() || named[i + 1] != '?') &&
               (i == 0 || named[i - 1] != '\\')) {
      // A parenthesis followed by a question mark, such as the lookahead's, or preceded by a
      // backslash is copied unchanged below. Turning the others into non-capturing groups is what
      // keeps the numbers 1 to 3 for the x's.
      out += "(?:";
    } else {
      out += named[i];
    }
  }
  return out;
}

Fields regexSplit(const std::string& line) {
  // Compiled on the first call and kept, since the tests below call this for tens of thousands of
  // lines.
  static const std::regex expression(numberedForm(kNamedExpression));
  Fields fields;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), expression);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    // Group 2 is the inside of a quoted field and group 3 a plain one. Otherwise group 1 matched,
    // which is only a lookahead and so stands for an empty field.
    fields.push_back(m[2].matched ? m[2].str() : m[3].matched ? m[3].str() : std::string());
  }
  return fields;
}

// Makes carriage returns visible in failure messages, where a terminal would otherwise jump back
// and overwrite the line.
std::string show(const std::string& s) {
  std::string out;
  for (char c : s)
    out += c == '\r' ? std::string("<CR>") : std::string(1, c);
  return out;
}

TEST(SplitCsvLine, FollowsTheLineRules) {
  struct Case {
    std::string line;
    Fields fields;
  };
  // Outer quotes are dropped but doubled quotes inside stay doubled at this stage; SplitCsvGrid
  // undoubles them. A trailing comma adds no field, so a,b, gives two, while a carriage return
  // yields an empty field of its own.
  const std::vector<Case> cases = {
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,b,", {"a", "b"}},
      {"", {}},
      {"a,b\r", {"a", "b", ""}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"a\"\"b\",c", {"a\"\"b", "c"}},
      {"\"abc\"def,x", {"abc", "def", "x"}},
      {"\"\",x", {"\"\"", "x"}},
      {"\"abc", {"\"abc"}},
      // Never closed: the field ends at the first quote of the last doubled pair with content.
      {"\"ab\"\"cd\"\"e", {"ab\"\"cd", "\"e"}},
      {"\"\"\"\"", {"\"\""}},
      {"\"\"\"x", {"\"\"\"x"}},
      {"\"a,b", {"\"a", "b"}},
      {"\r\r", {"", ""}},
      {"\r,", {"", ""}},
      {"Car,pic.png,9.99,page.html,Fast car", {"Car", "pic.png", "9.99", "page.html", "Fast car"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields) << "line: " << show(c.line);
}

TEST(SplitCsvLine, AgreesWithTheRegularExpressionOnGeneratedLines) {
  // Guards the raw string against an accidental edit, as both comparison tests rest on it. Escapes
  // such as \r count as two characters here.
  ASSERT_EQ(kNamedExpression.size(), 59u);
  // Holds the characters the rules treat specially, plus two ordinary letters. The line feed is
  // left out because it separates lines before this splitter sees them.
  const std::string alphabet = "a,\"\rb";
  // A fixed seed repeats the same lines on every run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  int disagreements = 0;
  for (int n = 0; n < 40000; ++n) {
    std::string line(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : line)
      c = alphabet[static_cast<std::size_t>(pick(random))];
    const Fields expected = regexSplit(line);
    const Fields got = CSVReader::SplitCsvLine(line);
    // The counter rises only on a mismatch, and just the first five are printed; the total is
    // still checked after the loop.
    if (got != expected && ++disagreements <= 5)
      ADD_FAILURE() << "line " << show(line) << ": the rules give " << got.size()
                    << " fields, the expression " << expected.size();
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(SplitCsvLine, AgreesWithTheRegularExpressionOnEveryShortLine) {
  // Every line of up to six characters over the alphabet, so no corner is left to chance.
  const std::string alphabet = "a,\"\rb";
  // Grows by length from the empty line: each round appends every letter to the lines of the
  // previous length. That makes 1 + 5 + 25 + 125 + 625 + 3125 + 15625 = 19531 lines.
  std::vector<std::string> lines = {""};
  for (int len = 1; len <= 6; ++len) {
    // Collected apart, because appending to the list while looping over it would invalidate the
    // loop's iterators.
    std::vector<std::string> longer;
    for (const auto& l : lines)
      if (static_cast<int>(l.size()) == len - 1)
        for (char c : alphabet)
          longer.push_back(l + c);
    lines.insert(lines.end(), longer.begin(), longer.end());
  }
  for (const auto& line : lines)
    ASSERT_EQ(CSVReader::SplitCsvLine(line), regexSplit(line)) << "line: " << show(line);
}

TEST(SplitCsvGrid, SizesTheGridOneLargerThanTheText) {
  // The widest line has two fields and there are two lines, so both dimensions come to three.
  // Cells without text hold no value, which differs from holding an empty string.
  const CsvGrid grid = CSVReader::SplitCsvGrid("a,b\nc");
  ASSERT_EQ(grid.columns(), 3u);
  ASSERT_EQ(grid.lines(), 3u);
  EXPECT_EQ(grid.cell(0, 0), "a");
  EXPECT_EQ(grid.cell(1, 0), "b");
  EXPECT_EQ(grid.cell(0, 1), "c");
  for (auto [x, y] :
       std::vector<std::pair<int, int>>{{2, 0}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
    EXPECT_FALSE(grid.cell(x, y)) << x << "," << y;
}

TEST(SplitCsvGrid, CountsLinesWithAndWithoutAFinalLineFeed) {
  const std::string three = "a,1,2,3,4\nb,1,2,3,4\nc,1,2,3,4";
  EXPECT_EQ(CSVReader::SplitCsvGrid(three).lines(), 4u);
  const CsvGrid withFeed = CSVReader::SplitCsvGrid(three + "\n");
  // The final feed opens a fourth, empty line, and the spare one makes five. Empty text likewise
  // counts as one line without fields, hence two lines and one column.
  EXPECT_EQ(withFeed.lines(), 5u);
  EXPECT_EQ(withFeed.columns(), 6u);
  EXPECT_FALSE(withFeed.cell(0, 3));  // the empty last line has no fields
  EXPECT_EQ(CSVReader::SplitCsvGrid("").lines(), 2u);
  EXPECT_EQ(CSVReader::SplitCsvGrid("").columns(), 1u);
}

TEST(SplitCsvGrid, CarriageReturnLineEndsKeepTheFirstFiveCells) {
  const CsvGrid lf = CSVReader::SplitCsvGrid("a,b,c,d,e\nf,g,h,i,j\n");
  const CsvGrid crlf = CSVReader::SplitCsvGrid("a,b,c,d,e\r\nf,g,h,i,j\r\n");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(crlf.cell(x, y), lf.cell(x, y)) << x << "," << y;
  EXPECT_EQ(crlf.cell(5, 0), "");  // the carriage return's own empty field
}

TEST(SplitCsvGrid, UndoublesQuotesInEveryField) {
  const CsvGrid grid =
      CSVReader::SplitCsvGrid("Car,pic.png,9.99,page.html,\"Fast, \"\"red\"\" car\"\n\"\",a\"\"b");
  EXPECT_EQ(grid.cell(4, 0), "Fast, \"red\" car");
  // This field is not a quoted one with nothing inside: the expression needs content between
  // quotes, so both characters are taken as plain text and then undoubled to one.
  EXPECT_EQ(grid.cell(0, 1), "\"");
  EXPECT_EQ(grid.cell(1, 1), "a\"b");
}

TEST(CsvReaderComponent, LogsTheSizeAndTheGridOfItsFile) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("csv_reader_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "text");
  std::ofstream(dir / "text" / "grid.csv") << "a,b\nc";
  EngineConfig config;
  // The component finds its file by name in the text folder below this directory.
  config.assetDir = dir;
  Engine engine(gameRegistry(), config);
  LogCapture log;
  GameObject& object = engine.createObject("reader");
  object.addComponent<CSVReader>().csvFile.name = "grid.csv";
  engine.runFrame(1.0f / 60.0f);
  // The dump has two rows, without the grid's spare third; empty cells leave just their bars.
  EXPECT_EQ(log.infos(), (std::vector<std::string>{"size = 3,3", "a|b|\nc||\n"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
