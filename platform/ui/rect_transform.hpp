#pragma once
// A UI rectangle. The object's local position is the anchored position: the offset of the
// pivot from the anchor reference point. The canvas layout sets the transform's layout offset
// (the anchor point's offset from the parent's pivot) and the rectangle's size each frame.
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class Canvas;

// A rectangle's layout field: reads as a Vec2 and is written whole. A write that changes it
// moves a counter that the canvas layout compares, so that frames in which no rectangle changed
// anywhere skip the walk over the rectangles. The counter is shared by every engine of the
// process, which may run on threads of their own: it is atomic. Relaxed order is enough, since
// each layout only needs to see the writes of its own thread's rectangles, and those come before
// it in that thread anyway.
class RectField {
 public:
  constexpr RectField(Vec2 v) : v_(v) {}
  RectField(const RectField& other) = default;
  RectField& operator=(Vec2 v) {
    if (std::bit_cast<std::uint64_t>(v) != std::bit_cast<std::uint64_t>(v_)) {
      v_ = v;
      edits_.fetch_add(1, std::memory_order_relaxed);
    }
    return *this;
  }
  RectField& operator=(const RectField& other) { return *this = other.v_; }
  operator Vec2() const { return v_; }
  Vec2 value() const { return v_; }

  // Counts the changing writes of every rectangle field so far.
  static std::uint64_t edits() { return edits_.load(std::memory_order_relaxed); }

 private:
  Vec2 v_;
  inline static std::atomic<std::uint64_t> edits_{0};
};

class RectTransform : public Component {
 public:
  RectField anchorMin{{0.5f, 0.5f}};
  RectField anchorMax{{0.5f, 0.5f}};
  RectField pivot{{0.5f, 0.5f}};
  RectField sizeDelta{{100.0f, 100.0f}};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);

  // Size in canvas units as of the last layout (sizeDelta until the first one).
  Vec2 size() const { return laid_out_ ? size_ : sizeDelta.value(); }
  // The rectangle in the object's local space: lower-left corner and size.
  Vec2 localMin() const;

  // The root canvas this rectangle belongs to, or null.
  Canvas* rootCanvas() const;
  // Whether a screen point (pixels, origin bottom-left, y up) lies inside the rectangle,
  // through the canvas camera when it has one and the inverse transform (rotation and scale).
  bool containsScreenPoint(Vec2 screenPx) const;
  // The same for a point in world space.
  bool containsWorldPoint(Vec3 world) const;
  // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec2, 4> screenRect() const;
  // World corners, same order.
  std::array<Vec3, 4> worldCorners() const;
  Vec2 screenCentre() const;

  // Layout only.
  void setLaidOutSize(Vec2 size) {
    size_ = size;
    laid_out_ = true;
  }

 private:
  Vec2 size_;
  bool laid_out_ = false;
};
