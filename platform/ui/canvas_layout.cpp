#include "platform/ui/canvas_layout.hpp"
void updateCanvasLayouts(Engine&) {}
std::vector<Canvas*> rootCanvasesBackToFront(Engine&) {
  return {};
}
