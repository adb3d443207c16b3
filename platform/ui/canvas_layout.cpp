#include "platform/ui/canvas_layout.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

// Writes only on change, so that a still UI does not look moved to anything watching versions.
void place(Transform& t, Vec3 position, float rotation, float scale) {
  t.setLayoutOffset({});
  if (t.position() != position) t.setPosition(position);
  if (t.rotation() != rotation) t.setRotation(rotation);
  const Vec3 s{scale, scale, 1.0f};
  if (t.localScale() != s) t.setLocalScale(s);
}

Vec2 mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// Children are laid out against their parent's rectangle. An object without a rectangle passes
// its parent's rectangle on, centred where it stands. The walk follows the canvas's flattened
// tree, so parents are placed before their children as in a depth-first walk.
void layoutNodes(Canvas::LayoutTree& tree, Vec2 rootSize) {
  auto& frames = tree.laidOut;  // size and pivot each node passes on to its children
  frames.resize(tree.nodes.size());
  const std::pair<Vec2, Vec2> root{rootSize, {0.5f, 0.5f}};
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const Canvas::LayoutNode& node = tree.nodes[i];
    const auto& [parentSize, parentPivot] =
        node.parent < 0 ? root : frames[static_cast<std::size_t>(node.parent)];
    RectTransform* rect = node.rect;
    if (!rect) {
      node.object->transform().setLayoutOffset({});
      frames[i] = {parentSize, parentPivot};
      continue;
    }
    const Vec2 size = mul(parentSize, rect->anchorMax - rect->anchorMin) + rect->sizeDelta;
    const Vec2 reference = rect->anchorMin + mul(rect->anchorMax - rect->anchorMin, rect->pivot);
    node.object->transform().setLayoutOffset(mul(parentSize, reference - parentPivot));
    rect->setLaidOutSize(size);
    frames[i] = {size, rect->pivot};
  }
}

void layoutRoot(Canvas& canvas, const Screen& screen) {
  const float scale = canvas.scaleFactor();
  const Vec2 rootSize{static_cast<float>(screen.width) / scale,
                      static_cast<float>(screen.height) / scale};
  canvas.setRootSize(rootSize);
  Transform& t = canvas.transform();
  if (const Camera* cam = canvas.renderCamera()) {
    const Vec3 eye = cam->transform().position();
    place(t, {eye.x, eye.y, eye.z + canvas.planeDistance}, cam->transform().rotation(),
          scale * cam->worldPerPixel());
  } else {
    place(t, {screen.width * 0.5f, screen.height * 0.5f, 0.0f}, 0.0f, scale);
  }
  Canvas::LayoutTree& tree = canvas.layoutTree();
  // The root rectangle is driven by the canvas: centred on the screen, screen-sized.
  if (RectTransform* rect = tree.rect) {
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = rootSize;
    rect->setLaidOutSize(rootSize);
  }
  layoutNodes(tree, rootSize);
}

}  // namespace

std::vector<Canvas*> rootCanvasesBackToFront(Engine& engine) {
  std::vector<Canvas*> roots;
  for (Canvas* c : engine.findAll<Canvas>())
    if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

void updateCanvasLayouts(Engine& engine) {
  const Screen& screen = engine.screen();
  for (Canvas* c : engine.findAll<Canvas>())
    if (c->enabled() && c->isRootCanvas()) layoutRoot(*c, screen);
}
