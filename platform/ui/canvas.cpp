/*
 * Converts between screen pixels and world positions, and keeps two caches that const methods
 * refresh on demand. scaleFactor() recomputes when the screen size or a scaling field changes.
 * layoutTree() flattens the hierarchy again when the engine's hierarchy version moves, and
 * isRootCanvas() takes its answer from that same tree.
 */
#include "platform/ui/canvas.hpp"

#include <bit>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"

float Canvas::scaleFactor() const {
  const Screen& s = engine().screen();
  // The same screen and fields give the same factor: the logarithms are only taken when one of
  // them changed.
  ScaleInputs& known = known_scale_;
  // Comparing bits rather than floats lets a NaN field match itself, so it does not force a
  // recomputation on every call.
  const ScaleInputs now{s.width, s.height, std::bit_cast<std::uint64_t>(referenceResolution),
                        std::bit_cast<std::uint32_t>(matchWidthOrHeight), known.factor};
  if (known.valid && now.width == known.width && now.height == known.height &&
      now.reference == known.reference && now.match == known.match)
    return known.factor;
  known = now;
  known.factor = computeScaleFactor();
  known.valid = true;
  return known.factor;
}

float Canvas::computeScaleFactor() const {
  const Screen& s = engine().screen();
  // The negated comparisons also catch a NaN resolution, which "<= 0" would let through to the
  // logarithm.
  if (s.width <= 0 || s.height <= 0 || !(referenceResolution.x > 0.0f) ||
      !(referenceResolution.y > 0.0f))
    return 1.0f;
  // Blending in log space makes a screen twice as wide and half as high come out at scale 1.
  const float logW = std::log(static_cast<float>(s.width) / referenceResolution.x);
  // For a 2560x720 screen, a 1280x720 reference and match 0.5, the logs are 0.693 and 0; their
  // midpoint 0.347 gives a factor of about 1.414.
  const float logH = std::log(static_cast<float>(s.height) / referenceResolution.y);
  const float match = std::isnan(matchWidthOrHeight) ? 0.0f : matchWidthOrHeight;
  return std::exp(mathf::lerp(logW, logH, match));
}

namespace {
// Children in layout order: an object's nodes follow it, depth first.
void flatten(GameObject& parent, int parentNode, std::vector<Canvas::LayoutNode>& nodes) {
  for (GameObject* child : parent.children()) {
    // Parents are kept as indices because push_back may move the nodes. Children A (holding B) and
    // C give A with parent -1, B with 0 and C with -1.
    const int node = static_cast<int>(nodes.size());
    nodes.push_back({child, child->getComponent<RectTransform>(), parentNode, {}});
    flatten(*child, node, nodes);
  }
}
}  // namespace

Canvas::LayoutTree& Canvas::layoutTree() const {
  LayoutTree& tree = layout_tree_;
  const std::uint64_t version = engine().hierarchyVersion();
  if (tree.version == version) return tree;
  tree.version = version;
  // The new nodes hold no inputs from an earlier layout, so the next one must place them all.
  tree.fresh = true;
  tree.root = true;
  // A canvas anywhere above this one, not just on the direct parent, makes it a nested canvas.
  for (const GameObject* o = gameObject().parent(); o && tree.root; o = o->parent())
    if (o->getComponent<Canvas>()) tree.root = false;
  tree.rect = getComponent<RectTransform>();
  tree.nodes.clear();
  flatten(gameObject(), -1, tree.nodes);
  return tree;
}

bool Canvas::isRootCanvas() const {
  return layoutTree().root;
}

Camera* Canvas::renderCamera() const {
  return worldCamera.get();
}

Vec3 Canvas::screenToWorld(Vec2 screenPx) const {
  if (const Camera* cam = renderCamera())
    return cam->screenToWorldPoint({screenPx.x, screenPx.y, planeDistance});
  return screenPx;
}

Vec2 Canvas::worldToScreen(Vec3 world) const {
  if (const Camera* cam = renderCamera()) return cam->worldToScreenPoint(world).xy();
  return world.xy();
}
