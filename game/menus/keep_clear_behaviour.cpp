/*
 * Recomputes the rectangle's place from its home position on enable and on each update, so it
 * returns by itself once an obstacle goes. Obstacles and the rectangle with its visible children
 * are measured as upright boxes in screen pixels; the candidate shifts are purely vertical and are
 * tried from the smallest up. The result is converted back to canvas units and written only if it
 * differs from the current position.
 */
#include "game/menus/keep_clear_behaviour.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"

namespace {

struct Box {
  float left, bottom, right, top;  // screen pixels, y up
};

Box boxOf(const RectTransform& rect) {
  // Starts from one corner and grows over the rest, so a rotated rectangle gets the upright box
  // around it.
  const auto q = rect.screenRect();
  Box b{q[0].x, q[0].y, q[0].x, q[0].y};
  for (const Vec2& p : q) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
  return b;
}

// An enabled label with empty text doesn't count, so a blank hint pushes nothing away.
bool shows(const GameObject& o) {
  for (const TextLabel* label : o.getComponents<TextLabel>())
    if (label->enabled() && !label->text.empty()) return true;
  for (const Image* image : o.getComponents<Image>())
    if (image->enabled()) return true;
  return false;
}

void collect(const GameObject& o, std::vector<Box>& out) {
  // An inactive object ends the descent for its whole subtree; an active one that shows nothing
  // still has its children visited.
  if (!o.activeInHierarchy()) return;
  if (const auto* rect = o.getComponent<RectTransform>(); rect && shows(o))
    out.push_back(boxOf(*rect));
  for (const GameObject* child : o.children())
    collect(*child, out);
}

}  // namespace

void keepClearBehaviour::onEnable() {
  place();
}

void keepClearBehaviour::update() {
  place();
}

void keepClearBehaviour::place() {
  auto* rect = getComponent<RectTransform>();
  const Canvas* canvas = getComponentInParent<Canvas>();
  if (!rect || !canvas) return;
  // Taken once and kept across re-enables; reading it again later could record a shifted position
  // as home.
  if (!home_set_) {
    home_ = rect->anchoredPosition();
    home_set_ = true;
  }
  const float scale = canvas->scaleFactor();
  // The scale divides the chosen shift below; written this way the test also rejects NaN.
  if (!(scale > 0.0f)) return;
  std::vector<Box> others;
  for (const std::string& name : avoidNames)
    if (const GameObject* o = engine().find(name)) collect(*o, others);
  // Where the scene put it (with what it holds: the words under it move along), from where it
  // is now.
  std::vector<Box> own{boxOf(*rect)};
  for (const GameObject* child : gameObject().children())
    collect(*child, own);
  Box home = own.front();
  for (const Box& b : own)
    home = {std::min(home.left, b.left), std::min(home.bottom, b.bottom),
            std::max(home.right, b.right), std::max(home.top, b.top)};
  // Takes out the shift already applied: 20 canvas units at scale 2 are 40 pixels. Otherwise the
  // boxes would be judged from the moved position and the button could jump back and forth.
  const float now = (rect->anchoredPosition().y - home_.y) * scale;
  home.bottom -= now;
  home.top -= now;
  const float gap = margin * scale;
  const float screenTop = static_cast<float>(engine().screen().height);
  auto fits = [&](float dy) {
    const Box b{home.left, home.bottom + dy, home.right, home.top + dy};
    // The screen limits bind only a shifted box; the home position is accepted even where it
    // overhangs an edge.
    if (dy != 0.0f && (b.bottom < 0.0f || b.top > screenTop)) return false;
    for (const Box& o : others)
      if (b.left < o.right + gap && o.left < b.right + gap && b.bottom < o.top + gap &&
          o.bottom < b.top + gap)
        return false;
    return true;
  };
  // The least clearing shift is either none or one that rests against an obstacle's edge, so only
  // these need trying. With home at 100 to 140, an obstacle at 130 to 200 and a gap of 12, they
  // are 0, -22 and 112, and -22 is the first to fit.
  std::vector<float> tries{0.0f};
  for (const Box& o : others) {
    tries.push_back(o.bottom - gap - home.top);  // just below it
    tries.push_back(o.top + gap - home.bottom);  // just above it
  }
  std::stable_sort(tries.begin(), tries.end(),
                   [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  // Stays 0 if no candidate fits, which leaves the rectangle at home.
  float chosen = 0.0f;
  for (float dy : tries)
    if (fits(dy)) {
      chosen = dy;
      break;
    }
  const Vec2 target{home_.x, home_.y + chosen / scale};
  const Vec2 at = rect->anchoredPosition();
  // Skips the layout pass on frames where nothing moves.
  if (at.x == target.x && at.y == target.y) return;
  rect->setAnchoredPosition(target);
  updateCanvasLayouts(engine());  // drawn where it goes in this frame already
}

void register_keep_clear(ComponentRegistry& registry) {
  using K = keepClearBehaviour;
  registry.kind<K>("keepClearBehaviour")
      .field("avoidNames", &K::avoidNames)
      .field("margin", &K::margin);
}
