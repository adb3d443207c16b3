#include "platform/ui/canvas_layout.hpp"
void updateCanvasLayouts(Engine&) {}
