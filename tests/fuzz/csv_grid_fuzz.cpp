// Fuzz target for the catalogue splitter: any text splits without a crash or a sanitizer
// report, and the grid keeps its shape (one column and one line more than the text has, the
// last of each absent, no cell longer than the text) or is refused whole for its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/online/csv_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CsvGrid grid = CSVReader::SplitCsvGrid(text);
  if (grid.refused()) return grid.columns() == 0 && grid.lines() == 0 ? 0 : (std::abort(), 0);
  std::size_t lines = 1;
  for (char c : text)
    lines += c == '\n';
  if (grid.lines() != lines + 1 || grid.columns() < 1) std::abort();
  for (std::size_t y = 0; y < grid.lines(); ++y) {
    if (grid.cell(grid.columns() - 1, y)) std::abort();
    for (std::size_t x = 0; x < grid.columns(); ++x) {
      const auto& cell = grid.cell(x, y);
      if (y + 1 == grid.lines() && cell) std::abort();
      if (cell && cell->size() > text.size()) std::abort();
    }
  }
  return 0;
}
