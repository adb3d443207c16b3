/*
 * Mirrors the direct children of its object and puts them back from a saved copy of their layout.
 * onEnable takes the copy and applies the current option; update applies it again when
 * GameOptions::version() has moved on. apply() works from the saved values or a child's
 * leftHandedPlacement, not from where the child stands now, so calling it twice does not mirror
 * twice.
 */
#include "game/options/left_handed_layout_behaviour.hpp"

#include "game/options/game_options.hpp"
#include "game/options/left_handed_placement.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/rect_transform.hpp"

void leftHandedLayoutBehaviour::onEnable() {
  // Copied only while the list is empty: on a later enable the children may still stand mirrored,
  // and a new copy would take that for the usual layout.
  if (original_.empty())
    for (GameObject* child : gameObject().children())
      if (auto* rect = child->getComponent<RectTransform>())
        original_.push_back({rect, rect->anchorMin, rect->anchorMax, rect->pivot,
                             rect->anchoredPosition(), rect->sizeDelta,
                             child->transform().localRotation()});
  seenVersion_ = GameOptions::version();
  apply(GameOptions::leftHanded());
}

void leftHandedLayoutBehaviour::update() {
  // Options changed in the pause panel apply once the game runs again.
  if (seenVersion_ == GameOptions::version() || engine().clock().timeScale() <= 0.0f) return;
  seenVersion_ = GameOptions::version();
  apply(GameOptions::leftHanded());
}

void leftHandedLayoutBehaviour::apply(bool mirror) {
  mirrored_ = mirror;
  for (const Placed& p : original_) {
    RectTransform* rect = p.rect.get();
    if (!rect) continue;
    // Size and turn go back first because the placement branch may leave them alone: a 0 by 0
    // placement relies on the saved size.
    rect->sizeDelta = p.size;
    rect->transform().setLocalRotation(p.rotation);
    if (!mirror) {
      rect->anchorMin = p.anchorMin;
      rect->anchorMax = p.anchorMax;
      rect->pivot = p.pivot;
      rect->setAnchoredPosition(p.position);
      continue;
    }
    if (const auto* placed = rect->getComponent<leftHandedPlacement>()) {
      rect->anchorMin = rect->anchorMax = placed->anchor;
      rect->pivot = placed->pivot;
      if (placed->size.x > 0.0f || placed->size.y > 0.0f) rect->sizeDelta = placed->size;
      rect->setAnchoredPosition(placed->position);
      continue;
    }
    // Minimum and maximum trade places so the minimum stays the smaller: 0.1 to 0.3 becomes 0.7 to
    // 0.9.
    rect->anchorMin = {1.0f - p.anchorMax.x, p.anchorMin.y};
    rect->anchorMax = {1.0f - p.anchorMin.x, p.anchorMax.y};
    rect->pivot = {1.0f - p.pivot.x, p.pivot.y};
    rect->setAnchoredPosition({-p.position.x, p.position.y});
    // A mirror image turns the other way (an arrow pointing left points right).
    rect->transform().setLocalRotation(-p.rotation);
  }
}
