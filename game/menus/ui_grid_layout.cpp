#include "game/menus/ui_grid_layout.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {
// Start fractions of each band along one side, plus the end (size + 1 entries). Weights of 0
// or less (and NaN) count as 0; all-zero weights share the side evenly.
std::vector<float> bandEdges(const std::vector<float>& weights, std::size_t count) {
  std::vector<float> w(count, 1.0f);
  for (std::size_t i = 0; i < count && i < weights.size(); ++i)
    w[i] = weights[i] > 0.0f ? weights[i] : 0.0f;
  float total = 0.0f;
  for (float v : w)
    total += v;
  if (!(total > 0.0f)) {
    std::fill(w.begin(), w.end(), 1.0f);
    total = static_cast<float>(count);
  }
  std::vector<float> edges{0.0f};
  for (float v : w)
    edges.push_back(edges.back() + v / total);
  edges.back() = 1.0f;
  return edges;
}

void setIfChanged(RectField& field, Vec2 value, bool& changed) {
  const Vec2 now = field;
  if (now.x == value.x && now.y == value.y) return;
  field = value;
  changed = true;
}
}  // namespace

void uiGridLayout::arrange() {
  const RectTransform* self = getComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> cells;
  for (GameObject* child : gameObject().children())
    if (child->activeSelf())
      if (auto* rect = child->getComponent<RectTransform>()) cells.push_back(rect);
  if (cells.empty()) return;
  const std::size_t columnCount = std::max<std::size_t>(columns.size(), 1);
  const std::size_t rowCount =
      std::max(rows.size(), (cells.size() + columnCount - 1) / columnCount);
  const std::vector<float> xs = bandEdges(columns, columnCount);
  const std::vector<float> ys = bandEdges(rows, rowCount);
  // Padding and spacing are canvas units; the anchors are fractions of the rectangle. What is
  // left for the cells once they are taken off is shared by weight, never below 0: a padding
  // past half the size or spacing wider than the rectangle gives empty cells, not negative ones.
  const Vec2 size = self->size();
  const Vec2 pad{std::clamp(padding, 0.0f, std::max(0.0f, size.x * 0.5f)),
                 std::clamp(padding, 0.0f, std::max(0.0f, size.y * 0.5f))};
  const Vec2 bands{static_cast<float>(columnCount), static_cast<float>(rowCount)};
  const Vec2 free{std::max(0.0f, size.x - 2.0f * pad.x - (bands.x - 1.0f) * spacing.x),
                  std::max(0.0f, size.y - 2.0f * pad.y - (bands.y - 1.0f) * spacing.y)};
  auto fraction = [](float units, float whole) {
    return whole > 0.0f ? std::clamp(units / whole, 0.0f, 1.0f) : 0.0f;
  };
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::size_t column = i % columnCount;
    const std::size_t row = i / columnCount;  // from the top
    const float left = pad.x + xs[column] * free.x + static_cast<float>(column) * spacing.x;
    const float top = pad.y + ys[row] * free.y + static_cast<float>(row) * spacing.y;
    const float width = (xs[column + 1] - xs[column]) * free.x;
    const float height = (ys[row + 1] - ys[row]) * free.y;
    const Vec2 lo{fraction(left, size.x), 1.0f - fraction(top + height, size.y)};
    const Vec2 hi{std::max(lo.x, fraction(left + width, size.x)),
                  std::max(lo.y, 1.0f - fraction(top, size.y))};
    RectTransform& cell = *cells[i];
    bool changed = false;
    setIfChanged(cell.anchorMin, lo, changed);
    setIfChanged(cell.anchorMax, hi, changed);
    setIfChanged(cell.pivot, {0.5f, 0.5f}, changed);
    setIfChanged(cell.sizeDelta, {0.0f, 0.0f}, changed);
    const Vec2 at = cell.anchoredPosition();
    if (changed || at.x != 0.0f || at.y != 0.0f) cell.setAnchoredPosition({0.0f, 0.0f});
  }
}

void register_ui_grid_layout(ComponentRegistry& registry) {
  using G = uiGridLayout;
  registry.kind<G>("uiGridLayout")
      .field("columns", &G::columns)
      .field("rows", &G::rows)
      .field("spacing", &G::spacing)
      .field("padding", &G::padding)
      .operation("arrange", &G::arrange);
}
