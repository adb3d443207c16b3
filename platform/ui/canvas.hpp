#pragma once
// The root of a UI tree. Its scale factor fits the reference resolution to the screen, matching
// width, height or a blend of both (in log space). Without a world camera the UI is a screen
// overlay whose world units are screen pixels (origin bottom-left, y up); with one, the canvas
// is placed in front of that camera, filling its view.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Camera;
class GameObject;
class RectTransform;

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
  int sortingOrder = 0;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;  // how far in front of the world camera the canvas lies

  // Canvas units to screen pixels for the current screen.
  float scaleFactor() const;
  // Size of the root rectangle in canvas units (screen / scale factor) after layout.
  Vec2 rootSize() const { return root_size_; }
  bool isRootCanvas() const;
  // The camera to convert screen points with: worldCamera when alive, else null (overlay).
  Camera* renderCamera() const;

  // Screen pixels to world and back for this canvas (root canvases).
  Vec3 screenToWorld(Vec2 screenPx) const;
  Vec2 worldToScreen(Vec3 world) const;

  void setRootSize(Vec2 size) { root_size_ = size; }

  // A rectangle's own layout inputs (anchorMin, anchorMax, pivot, sizeDelta) bit for bit, as
  // the last layout of the node read them.
  struct RectInputs {
    std::uint64_t bits[4];
  };
  struct LayoutNode {
    GameObject* object;
    RectTransform* rect;  // null: the object passes its parent's rectangle on
    int parent;           // index of the parent's node, -1 for the canvas object itself
    RectInputs seen{};
  };
  // What a node passes on to its children, and whether that changed in the latest layout.
  struct LaidOut {
    Vec2 size;
    Vec2 pivot;
    bool changed = true;
  };
  // The canvas tree flattened for the layout, parents before their children, in the order the
  // layout visits them; valid while the engine's hierarchy version stays where it was.
  struct LayoutTree {
    std::uint64_t version = ~std::uint64_t{0};
    bool root = true;
    bool fresh = true;              // flattened since the last layout: every node is laid out again
    RectTransform* rect = nullptr;  // the canvas object's own rectangle
    Vec2 rootSize;                  // the root rectangle's size in the last layout
    std::uint64_t edits = 0;        // RectField::edits() as of the last layout
    std::vector<LayoutNode> nodes;
    std::vector<LaidOut> laidOut;  // the root's, then each node's; kept between layouts
  };
  // Brought up to date with the hierarchy first.
  LayoutTree& layoutTree() const;

 private:
  float computeScaleFactor() const;

  // What the scale factor was last computed from, and the factor.
  struct ScaleInputs {
    int width = 0;
    int height = 0;
    std::uint64_t reference = 0;
    std::uint32_t match = 0;
    float factor = 1.0f;
    bool valid = false;
  };
  mutable ScaleInputs known_scale_;
  Vec2 root_size_{1280.0f, 720.0f};
  mutable LayoutTree layout_tree_;
};
