#include "platform/ui/scroll_panel.hpp"
void ScrollPanel::beginDrag(Vec2) {}
void ScrollPanel::drag(Vec2) {}
void ScrollPanel::endDrag() {}
void ScrollPanel::onDisable() {}
Vec3 ScrollPanel::pointerInContentParent(Vec2) const {
  return {};
}
