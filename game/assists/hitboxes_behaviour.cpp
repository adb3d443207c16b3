/*
 * Copies the hitbox option into the engine's shared HitboxView and freezes the clock on the first
 * qualifying crash. The crash flag is never reset, so one component instance freezes at most once.
 */
#include "game/assists/hitboxes_behaviour.hpp"

#include "game/options/game_options.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/hitbox_view.hpp"

bool hitboxesBehaviour::shown() const {
  return HitboxView::of(engine()).shown;
}

bool hitboxesBehaviour::frozen() const {
  return crashed_ && engine().clock().held();
}

void hitboxesBehaviour::onEnable() {
  applyOption();
}

void hitboxesBehaviour::applyOption() {
  seenVersion_ = GameOptions::version();
  HitboxView::of(engine()).shown = GameOptions::hitboxes();
}

void hitboxesBehaviour::update() {
  // The key applies its change at once, even while paused. applyOption also records the new
  // version, so the check below does not apply it again.
  if (engine().input().keyPressed("f3")) {
    GameOptions::setHitboxes(!GameOptions::hitboxes());
    applyOption();
  }
  // Options changed in the pause panel apply once the game runs again.
  if (seenVersion_ != GameOptions::version() && engine().clock().timeScale() > 0.0f) applyOption();
}

void hitboxesBehaviour::onCollisionEnter2D(const Contact2D& contact) {
  if (crashed_ || !contact.otherObject || !shown()) return;
  if (!contact.otherObject->compareTag("enemy") && !contact.otherObject->compareTag("enemy_car"))
    return;
  crashed_ = true;
  HitboxView::of(engine()).highlight(contact.ownCollider, contact.otherCollider);
  // The hold must precede the routine, which clears the highlight as soon as it finds the clock no
  // longer held.
  engine().clock().holdFor(freezeSeconds);
  startRoutine(releaseAfterFreeze());
}

Routine hitboxesBehaviour::releaseAfterFreeze() {
  FrameClock& clock = engine().clock();
  co_await WaitUntil{[&clock] { return !clock.held(); }};
  HitboxView::of(engine()).clearHighlight();
}

void hitboxesBehaviour::onDestroy() {
  if (crashed_) HitboxView::of(engine()).clearHighlight();
}
