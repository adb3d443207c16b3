#pragma once
// Splits catalogue text into a grid of cells: lines at line feeds, fields at commas, with fields
// in double quotes that may hold commas and doubled quotes. The component form logs the grid of
// its text file before its first frame; the shop calls the class-wide functions.
#include <string>
#include <vector>

#include "game/online/csv_grid.hpp"
#include "platform/core/component.hpp"
#include "platform/scene/asset_refs.hpp"

class CSVReader : public Component {
 public:
  TextAsset csvFile;

  void start() override;

  // The grid holds one cell for every column of every line, so a short text of many commas
  // and many line feeds would ask for a huge one: past this many cells it is refused.
  static constexpr std::size_t kMaxGridCells = 1'000'000;

  // (W + 1) columns by (L + 1) lines: L lines of text (split at every line feed), W the most
  // fields on any line. The last column and line stay absent; "" becomes " in every field.
  // A grid of more than kMaxGridCells cells is refused (see CsvGrid::refused), naming its size.
  static CsvGrid SplitCsvGrid(const std::string& csvText);
  // The fields of one line, quotes and doubled quotes left as they are.
  static std::vector<std::string> SplitCsvLine(const std::string& line);
  // Logs the grid without its last column and line, each cell followed by "|".
  static void DebugOutputGrid(const CsvGrid& grid);
};
