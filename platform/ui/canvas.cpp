#include "platform/ui/canvas.hpp"
float Canvas::scaleFactor() const {
  return 1.0f;
}
bool Canvas::isRootCanvas() const {
  return true;
}
Camera* Canvas::renderCamera() const {
  return nullptr;
}
Vec3 Canvas::screenToWorld(Vec2 p) const {
  return p;
}
Vec2 Canvas::worldToScreen(Vec3 w) const {
  return w.xy();
}
