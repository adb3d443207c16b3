/*
 * Converts between a UI rectangle's local space, world space and screen pixels. Everything starts
 * from localMin() and size(), which describe the rectangle around its pivot; the transform takes
 * that to the world and the root canvas to the screen. Without a canvas, world x and y are treated
 * as pixels.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"

Vec2 RectTransform::anchoredPosition() const {
  return transform().localPosition().xy();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  const Vec3 old = transform().localPosition();
  // Depth is kept: only x and y belong to the anchored position.
  transform().setLocalPosition({p.x, p.y, old.z});
}

Vec2 RectTransform::localMin() const {
  const Vec2 s = size();
  const Vec2 p = pivot;
  // The pivot is the local origin: a 200 x 100 rectangle with pivot (0.5, 0) has its lower-left
  // corner at (-100, 0).
  return {-p.x * s.x, -p.y * s.y};
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk does not stop at the first canvas, so the outermost one wins over nested ones.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) found = c;
  return found;
}

bool RectTransform::containsScreenPoint(Vec2 screenPx) const {
  const Canvas* canvas = rootCanvas();
  return containsWorldPoint(canvas ? canvas->screenToWorld(screenPx) : Vec3(screenPx));
}

bool RectTransform::containsWorldPoint(Vec3 world) const {
  const Vec3 scale = transform().lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;  // a collapsed rectangle covers nothing
  const Vec2 local = transform().inverseTransformPoint(world).xy();
  const Vec2 lo = localMin();
  const Vec2 s = size();
  // All four edges count as inside, so two rectangles that touch both contain the points of their
  // shared edge.
  return local.x >= lo.x && local.x <= lo.x + s.x && local.y >= lo.y && local.y <= lo.y + s.y;
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  const Vec2 lo = localMin();
  const Vec2 hi = lo + size();
  const Transform& t = transform();
  return {t.transformPoint(Vec3(lo.x, lo.y)), t.transformPoint(Vec3(lo.x, hi.y)),
          t.transformPoint(Vec3(hi.x, hi.y)), t.transformPoint(Vec3(hi.x, lo.y))};
}

namespace {
Vec2 toScreen(const Canvas* canvas, Vec3 world) {
  return canvas ? canvas->worldToScreen(world) : world.xy();
}
}  // namespace

std::array<Vec2, 4> RectTransform::screenRect() const {
  const Canvas* canvas = rootCanvas();
  const auto corners = worldCorners();
  return {toScreen(canvas, corners[0]), toScreen(canvas, corners[1]), toScreen(canvas, corners[2]),
          toScreen(canvas, corners[3])};
}

Vec2 RectTransform::screenCentre() const {
  const Vec2 centre = localMin() + size() * 0.5f;
  return toScreen(rootCanvas(), transform().transformPoint(Vec3(centre)));
}
