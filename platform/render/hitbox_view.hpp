#pragma once
// What the play view shows of the physics shapes: while `shown`, the outline of every collider
// and trigger (taken from the physics world, not from sprites); at any time, the highlighted
// colliders (the two shapes of a crash) in their own colour on top. The front end draws it after
// the world and before the canvases; F3 in the window flips `shown`.
#include <vector>

#include "platform/util/math.hpp"
#include "platform/core/ref.hpp"

class Collider2D;
class Engine;

class HitboxView {
 public:
  // Outline colours: opaque and unlike anything the sprites use, so they stand out.
  static constexpr Color kSolidColor{1.0f, 0.2f, 0.8f, 1.0f};
  static constexpr Color kTriggerColor{0.2f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kHighlightColor{1.0f, 0.9f, 0.0f, 1.0f};
  static constexpr float kLinePixels = 2.0f;

  // The engine's view, made on first use.
  static HitboxView& of(Engine& engine);

  bool shown = false;

  void highlight(const Collider2D* a, const Collider2D* b);
  void clearHighlight() { highlighted_.clear(); }
  bool isHighlighted(const Collider2D* collider) const;
  bool hasHighlight() const;

 private:
  std::vector<Ref<Collider2D>> highlighted_;
};
