#pragma once
// Lays out the active children of a UI rectangle in a grid, row by row from the top left. Each
// column and row takes a share of the rectangle by its weight (relative preferred size); the
// cells keep `spacing` canvas units between them and `padding` from the rectangle's edges. A
// child's own anchors, size and position are replaced by its cell. Rows beyond the listed ones
// weigh 1. Hidden children take no cell, so a screen can hide a button without leaving a hole.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class ComponentRegistry;
class RectTransform;

class uiGridLayout : public Component {
 public:
  std::vector<float> columns{1.0f};
  std::vector<float> rows{1.0f};
  Vec2 spacing{10.0f, 10.0f};
  float padding = 0.0f;

  void onEnable() override { arrange(); }
  void update() override { arrange(); }

  // Places every active child in its cell now.
  void arrange();
};

void register_ui_grid_layout(ComponentRegistry& registry);
