// The menu grid: cells sized by the column and row weights, spacing and padding, in reading
// order, with hidden children taking no cell, on a real canvas layout.
#include <gtest/gtest.h>

#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/menu_world.hpp"

namespace {

// The grid fills a 1280 x 720 screen-overlay canvas.
std::string grid(const std::string& fields, int children, const std::string& hidden = "") {
  std::string cells;
  for (int i = 0; i < children; ++i) {
    const std::string name = "c" + std::to_string(i);
    cells += (i ? "," : "") + std::string(R"({"name": ")") + name + R"(", "active": )" +
             (name == hidden ? "false" : "true") +
             R"(, "components": [{"kind": "RectTransform"}]})";
  }
  // Anchors from 0 to 1 with a zero sizeDelta stretch the grid over the whole canvas, so expected
  // cells can be worked out directly from 1280 x 720.
  return R"({"name": "Canvas", "components": [{"kind": "RectTransform"}, {"kind": "Canvas"}],
    "children": [{"name": "grid", "components": [{"kind": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"kind": "uiGridLayout", )" +
         fields + R"(}], "children": [)" + cells + "]}]}";
}

// Lower-left corner and size of a cell on the screen, in pixels.
std::array<float, 4> cellOf(MenuWorld& w, int i) {
  // Corners 0 and 2 are diagonal opposites, lower left and upper right, so their difference is the
  // width and height.
  const auto r = w.find("c" + std::to_string(i))->getComponent<RectTransform>()->screenRect();
  return {r[0].x, r[0].y, r[2].x - r[0].x, r[2].y - r[0].y};
}

// Padding and gaps come off first, and the weights share out the rest. With padding 40 and a gap
// of 20, two equal columns get (1280 - 80 - 20) / 2 = 590, and the second starts at 40 + 590 + 20
// = 650. Screen y grows upwards, so the first row has the larger y.
TEST(GridLayout, CellsTakeTheirColumnAndRowShareInReadingOrder) {
  const struct {
    const char* name;
    std::string fields;
    int children;
    std::string hidden;
    // Indexed by child, not by visible cell, so a hidden child keeps an unread placeholder. In the
    // last case the second child has no row weight of its own and counts as 1 beside 2, giving
    // heights 480 and 240.
    std::vector<std::array<float, 4>> cells;
  } cases[] = {
      {"weights",
       R"("columns": [1, 3], "rows": [1, 1], "spacing": [0, 0])",
       4,
       "",
       {{0, 360, 320, 360}, {320, 360, 960, 360}, {0, 0, 320, 360}, {320, 0, 960, 360}}},
      {"spacing and padding",
       R"("columns": [1, 1], "rows": [1], "spacing": [20, 40],
        "padding": 40)",
       2,
       "",
       {{40, 40, 590, 640}, {650, 40, 590, 640}}},
      {"padding past half the size gives empty cells",
       R"("columns": [1, 1], "rows": [1], "spacing": [20, 0], "padding": 700)",
       2,
       "",
       {{640, 360, 0, 0}, {660, 360, 0, 0}}},
      {"a column of weight 0 is empty, its spacing kept",
       R"("columns": [0, 1], "rows": [1], "spacing": [20, 0], "padding": 0)",
       2,
       "",
       {{0, 0, 0, 720}, {20, 0, 1260, 720}}},
      {"hidden child leaves no hole",
       R"("columns": [1, 1], "rows": [1], "spacing": [0, 0])",
       3,
       "c0",
       {{}, {0, 0, 640, 720}, {640, 0, 640, 720}}},
      {"more children than rows",
       R"("columns": [1], "rows": [2], "spacing": [0, 0])",
       2,
       "",
       {{0, 240, 1280, 480}, {0, 0, 1280, 240}}},
  };
  for (const auto& c : cases) {
    MenuWorld w;
    w.scene("menu", grid(c.fields, c.children, c.hidden));
    ASSERT_TRUE(w.load("menu"));
    w.frames(2);
    // Brings the rectangles up to date explicitly before they are read.
    updateCanvasLayouts(*w.engine);
    for (int i = 0; i < c.children; ++i) {
      // A hidden child gets no cell, so only the visible ones are measured.
      if ("c" + std::to_string(i) == c.hidden) continue;
      const auto got = cellOf(w, i);
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], c.cells[static_cast<std::size_t>(i)][k], 0.5f)
            << c.name << " cell " << i << " value " << k;
    }
  }
}

}  // namespace
