/*
 * Keeps one hitbox view per engine among its services and remembers up to two highlighted
 * colliders for it.
 */
#include "platform/render/hitbox_view.hpp"

#include <memory>

#include "platform/physics/collider2d.hpp"
#include "platform/core/engine.hpp"

HitboxView& HitboxView::of(Engine& engine) {
  if (auto* view = engine.services().get<HitboxView>()) return *view;
  return engine.services().install(std::make_shared<HitboxView>());
}

void HitboxView::highlight(const Collider2D* a, const Collider2D* b) {
  highlighted_.clear();
  // Null arguments are skipped, so a single collider can be highlighted.
  for (const Collider2D* c : {a, b})
    if (c) highlighted_.emplace_back(const_cast<Collider2D*>(c));
}

bool HitboxView::isHighlighted(const Collider2D* collider) const {
  for (const auto& h : highlighted_)
    if (h.get() == collider) return true;
  return false;
}

// Tests each reference, not the list's size, so empty references do not count.
bool HitboxView::hasHighlight() const {
  for (const auto& h : highlighted_)
    if (h) return true;
  return false;
}
