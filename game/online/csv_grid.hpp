#pragma once
// A grid of catalogue cells indexed by column and line. A cell that no field filled is absent.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CsvGrid {
 public:
  CsvGrid() = default;
  CsvGrid(std::size_t columns, std::size_t lines)
      : columns_(columns), lines_(lines), cells_(columns * lines) {}
  // A grid that was not made, with the reason (a text whose grid would be too large); it has no
  // cells.
  static CsvGrid refusedBecause(std::string why) {
    CsvGrid grid;
    grid.refusal_ = std::move(why);
    return grid;
  }
  bool refused() const { return !refusal_.empty(); }
  const std::string& refusal() const { return refusal_; }

  std::size_t columns() const { return columns_; }
  std::size_t lines() const { return lines_; }

  // Absent for a cell no field filled and for any cell outside the grid.
  const std::optional<std::string>& cell(std::size_t x, std::size_t y) const {
    static const std::optional<std::string> outside;
    return x < columns_ && y < lines_ ? cells_[y * columns_ + x] : outside;
  }
  // The cell's text, or "" when it is absent.
  std::string text(std::size_t x, std::size_t y) const { return cell(x, y).value_or(""); }
  void set(std::size_t x, std::size_t y, std::string value) {
    cells_[y * columns_ + x] = std::move(value);
  }

 private:
  std::size_t columns_ = 0;
  std::size_t lines_ = 0;
  std::vector<std::optional<std::string>> cells_;  // line by line
  std::string refusal_;
};
