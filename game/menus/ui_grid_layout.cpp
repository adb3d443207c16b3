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
  // Padding is in canvas units; the anchors are fractions of the rectangle.
  const Vec2 size = self->size();
  const Vec2 pad{size.x > 0.0f ? padding / size.x : 0.0f, size.y > 0.0f ? padding / size.y : 0.0f};
  const Vec2 inner{1.0f - 2.0f * pad.x, 1.0f - 2.0f * pad.y};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::size_t column = i % columnCount;
    const std::size_t row = i / columnCount;  // from the top
    const Vec2 lo{pad.x + xs[column] * inner.x, pad.y + (1.0f - ys[row + 1]) * inner.y};
    const Vec2 hi{pad.x + xs[column + 1] * inner.x, pad.y + (1.0f - ys[row]) * inner.y};
    RectTransform& cell = *cells[i];
    bool changed = false;
    setIfChanged(cell.anchorMin, lo, changed);
    setIfChanged(cell.anchorMax, hi, changed);
    setIfChanged(cell.pivot, {0.5f, 0.5f}, changed);
    setIfChanged(cell.sizeDelta, {-spacing.x, -spacing.y}, changed);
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
