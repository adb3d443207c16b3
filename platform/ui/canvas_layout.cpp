#include "platform/ui/canvas_layout.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/pointer_system.hpp"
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

std::uint64_t bits(const Vec2& v) {
  return std::bit_cast<std::uint64_t>(v);
}

bool same(Vec2 a, Vec2 b) {
  return bits(a) == bits(b);
}

// Places one rectangle against what its parent passes on; returns whether what it passes on to
// its own children changed. Kept out of the walk so that the walk over unchanged nodes stays
// short.
[[gnu::noinline]] bool placeNode(Canvas::LayoutNode& node, const Canvas::LaidOut& up,
                                 Canvas::LaidOut& out, bool all) {
  RectTransform& rect = *node.rect;
  std::uint64_t* const seen = node.seen.bits;
  seen[0] = bits(rect.anchorMin);
  seen[1] = bits(rect.anchorMax);
  seen[2] = bits(rect.pivot);
  seen[3] = bits(rect.sizeDelta);
  const Vec2 anchorMin = rect.anchorMin, anchorMax = rect.anchorMax, pivot = rect.pivot;
  const Vec2 size = mul(up.size, anchorMax - anchorMin) + rect.sizeDelta;
  const Vec2 reference = anchorMin + mul(anchorMax - anchorMin, pivot);
  node.object->transform().setLayoutOffset(mul(up.size, reference - up.pivot));
  rect.setLaidOutSize(size);
  const bool changed = all || !same(size, out.size) || !same(pivot, out.pivot);
  out.size = size;
  out.pivot = pivot;
  return changed;
}

// Children are laid out against their parent's rectangle. An object without a rectangle passes
// its parent's rectangle on, centred where it stands. The walk follows the canvas's flattened
// tree, so parents are placed before their children as in a depth-first walk.
//
// When no rectangle field has changed anywhere since the last layout (RectField::edits), and
// neither the tree nor the root size did, every node already holds what this walk would write,
// and the walk is skipped. Otherwise a node is placed again only when its own fields or what its
// parent passes on differ (bit for bit) from its last layout: the result is a function of
// exactly these. Hidden panels are walked like shown ones, so their rectangles stay right.
void layoutNodes(Canvas::LayoutTree& tree, Vec2 rootSize) {
  const bool all = tree.fresh || !same(rootSize, tree.rootSize);
  const std::uint64_t edits = RectField::edits();
  if (!all && edits == tree.edits) return;
  tree.edits = edits;
  tree.fresh = false;
  tree.rootSize = rootSize;
  tree.laidOut.resize(tree.nodes.size() + 1);
  // Plain pointers: the writes below could alias the vectors' own members as far as the compiler
  // knows, which would make it reload them for every node.
  Canvas::LayoutNode* const nodes = tree.nodes.data();
  Canvas::LaidOut* const frames = tree.laidOut.data();  // [0] is the root's, [i + 1] node i's
  const std::size_t count = tree.nodes.size();
  frames[0] = {rootSize, {0.5f, 0.5f}, all};
  for (std::size_t i = 0; i < count; ++i) {
    Canvas::LayoutNode& node = nodes[i];
    const Canvas::LaidOut& up = frames[node.parent + 1];
    Canvas::LaidOut& out = frames[i + 1];
    const RectTransform* const rect = node.rect;
    if (!rect) {
      if (all) node.object->transform().setLayoutOffset({});
      out = up;
      continue;
    }
    const std::uint64_t* const seen = node.seen.bits;
    const std::uint64_t differs = (bits(rect->anchorMin) ^ seen[0]) |
                                  (bits(rect->anchorMax) ^ seen[1]) |
                                  (bits(rect->pivot) ^ seen[2]) | (bits(rect->sizeDelta) ^ seen[3]);
    out.changed = (up.changed || differs) && placeNode(node, up, out, all);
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

namespace {
// Every canvas of the engine, shown or hidden, as of a hierarchy version: a component added or
// freed moves the version, so the list stays right until it moves.
struct KnownCanvases {
  std::vector<Canvas*> all;
  std::uint64_t version = ~std::uint64_t{0};
};
}  // namespace

void updateCanvasLayouts(Engine& engine) {
  KnownCanvases* known = engine.services().get<KnownCanvases>();
  if (!known) known = &engine.services().install(std::make_shared<KnownCanvases>());
  if (known->version != engine.hierarchyVersion()) {
    engine.findAllInto(known->all, true);
    known->version = engine.hierarchyVersion();
  }
  const Screen& screen = engine.screen();
  // Laying out calls nothing that adds or frees components, so the list holds still meanwhile.
  for (Canvas* c : known->all)
    if (c->gameObject().activeInHierarchy() && c->enabled() && c->isRootCanvas())
      layoutRoot(*c, screen);
}

void installUiSystems(Engine& engine) {
  engine.addSystem(std::make_shared<CanvasLayoutSystem>(engine));
  auto pointers = std::make_shared<PointerSystem>(engine);
  engine.setPointerSystem(*pointers);
  engine.addSystem(std::move(pointers));
}
