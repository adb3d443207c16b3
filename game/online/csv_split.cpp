// The splitting rules of the catalogue, apart from the component so that the fuzz target can
// build them on their own.
#include <algorithm>

#include "game/online/csv_reader.hpp"

namespace {

bool separates(char c) {
  return c == ',' || c == '\r' || c == '\n';
}

// Every pair of two quotes becomes one, pairs taken left to right.
std::string undoubleQuotes(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    out += field[i];
    if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields;
  const std::size_t n = line.size();
  std::size_t at = 0;
  auto skipOneComma = [&] {
    if (at < n && line[at] == ',') ++at;
  };
  while (at < n) {
    // An empty field: a comma is its separator; a carriage return or line feed is passed over.
    if (separates(line[at])) {
      fields.emplace_back();
      ++at;
      continue;
    }
    if (line[at] == '"') {
      // Content runs over non-quotes and doubled quotes up to a lone quote. Without one, the
      // field ends at the first quote of the last doubled pair that leaves content before it.
      const std::size_t open = at;
      std::size_t close = std::string::npos;
      std::size_t lastPair = std::string::npos;
      std::size_t scan = open + 1;
      while (scan < n) {
        if (line[scan] != '"') {
          ++scan;
        } else if (scan + 1 < n && line[scan + 1] == '"') {
          if (scan > open + 1) lastPair = scan;
          scan += 2;
        } else {
          close = scan;
          break;
        }
      }
      if (close == std::string::npos) close = lastPair;
      if (close != std::string::npos && close > open + 1) {
        fields.push_back(line.substr(open + 1, close - open - 1));
        at = close + 1;
        skipOneComma();
        continue;
      }
    }
    // A plain field: everything up to the next separator, quotes included.
    std::size_t end = at;
    while (end < n && !separates(line[end]))
      ++end;
    fields.push_back(line.substr(at, end - at));
    at = end;
    skipOneComma();
  }
  return fields;
}

CsvGrid CSVReader::SplitCsvGrid(const std::string& csvText) {
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = csvText.find('\n', start);
    lines.push_back(SplitCsvLine(csvText.substr(start, feed - start)));
    if (feed == std::string::npos) break;
    start = feed + 1;
  }
  std::size_t width = 0;
  for (const auto& fields : lines)
    width = std::max(width, fields.size());
  // Both counts are at most the text's length plus one, so the product cannot overflow.
  const std::size_t cells = (width + 1) * (lines.size() + 1);
  if (cells > kMaxGridCells)
    return CsvGrid::refusedBecause("its grid would be " + std::to_string(width + 1) +
                                   " columns by " + std::to_string(lines.size() + 1) + " lines (" +
                                   std::to_string(cells) + " cells), more than " +
                                   std::to_string(kMaxGridCells));
  CsvGrid grid(width + 1, lines.size() + 1);
  for (std::size_t y = 0; y < lines.size(); ++y)
    for (std::size_t x = 0; x < lines[y].size(); ++x)
      grid.set(x, y, undoubleQuotes(lines[y][x]));
  return grid;
}
