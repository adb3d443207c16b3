/*
 * Logs a catalogue file as a grid, as a check on the splitting rules. start() reads the file,
 * splits it and prints the size and the cells; a bad name, an unreadable file or a refused grid
 * ends it with an error.
 */
#include "game/online/csv_reader.hpp"

#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"
#include "platform/util/text_file.hpp"

void CSVReader::DebugOutputGrid(const CsvGrid& grid) {
  std::string text;
  // Adding one to the index, rather than subtracting from the count, keeps a grid of zero lines
  // from wrapping the unsigned value.
  for (std::size_t y = 0; y + 1 < grid.lines(); ++y) {
    for (std::size_t x = 0; x + 1 < grid.columns(); ++x) {
      if (const auto& cell = grid.cell(x, y)) text += *cell;
      text += '|';
    }
    text += '\n';
  }
  Log::info(text);
}

void CSVReader::start() {
  std::string text;
  // With no file set the text stays empty, which splits into a grid logged as "size = 1,2".
  if (!csvFile.empty()) {
    if (!csvFile.plainName()) {
      Log::error("CSVReader on " + gameObject().path() + ": \"" + csvFile.name +
                 "\" is not a file name");
      return;
    }
    const auto file = engine().config().assetFile(csvFile.path());
    std::string error;
    if (!readTextFile(file, &text, &error)) {
      Log::error("CSVReader on " + gameObject().path() + ": cannot read the text file " +
                 file.string());
      return;
    }
  }
  const CsvGrid grid = SplitCsvGrid(text);
  if (grid.refused()) {
    Log::error("CSVReader on " + gameObject().path() +
               ": the text file is refused: " + grid.refusal());
    return;
  }
  Log::info("size = " + std::to_string(grid.columns()) + "," + std::to_string(grid.lines()));
  DebugOutputGrid(grid);
}
