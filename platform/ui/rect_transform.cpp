#include "platform/ui/rect_transform.hpp"
Vec2 RectTransform::anchoredPosition() const {
  return {};
}
void RectTransform::setAnchoredPosition(Vec2) {}
Vec2 RectTransform::localMin() const {
  return {};
}
Canvas* RectTransform::rootCanvas() const {
  return nullptr;
}
bool RectTransform::containsScreenPoint(Vec2) const {
  return false;
}
std::array<Vec2, 4> RectTransform::screenRect() const {
  return {};
}
std::array<Vec3, 4> RectTransform::worldCorners() const {
  return {};
}
Vec2 RectTransform::screenCentre() const {
  return {};
}
void RectTransform::setLaidOutSize(Vec2 s) {
  size_ = s;
  laid_out_ = true;
}
