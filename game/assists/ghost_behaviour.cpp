#include "game/assists/ghost_behaviour.hpp"

#include "game/options/game_options.hpp"
#include "game/parking/stats_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/store/preference_store.hpp"

void ghostBehaviour::onEnable() {
  if (!stats_)
    for (statsBehaviour* s : engine().findAll<statsBehaviour>())
      if (!s->statsVariableName.empty()) {
        stats_ = s;
        break;
      }
  key_ = !timeKey.empty() ? timeKey : stats_ ? stats_->statsVariableName : std::string();
  if (key_.empty()) return;

  PreferenceStore& prefs = engine().prefs();
  best_.reset();
  if (auto data = prefs.getAttachment(key_))
    if (auto track = GhostTrack::decode(*data))
      // The store hands out only the attachment of the current value; the check keeps a track
      // of another result out all the same.
      if (track->result == prefs.getFloat(key_) && !track->poses.empty()) best_ = std::move(*track);

  // The parts the car shows as the level starts (wheels, shadow), not its lights of the moment.
  parts_.clear();
  for (GameObject* child : gameObject().children())
    if (const auto* sprite = child->getComponent<SpriteRenderer>();
        sprite && sprite->enabled() && child->activeInHierarchy())
      parts_.push_back(child);

  recorded_.poses.clear();
  GhostTrack* recorded = &recorded_;
  Ref<statsBehaviour> stats = stats_;
  prefs.setAttachmentSource(key_, [recorded, stats] {
    GhostTrack track = *recorded;
    if (stats) track.result = stats->result();
    return track.encode();
  });
  sourceSet_ = true;
  startRoutine(record());
  applyOption();
}

void ghostBehaviour::onDisable() {
  if (sourceSet_) engine().prefs().setAttachmentSource(key_, {});
  sourceSet_ = false;
}

void ghostBehaviour::onDestroy() {
  if (GameObject* ghost = ghost_.get()) engine().destroy(*ghost);
}

void ghostBehaviour::copySprite(const SpriteRenderer& from, GameObject& to) const {
  auto& sprite = to.addComponent<SpriteRenderer>();
  sprite.sprite = from.sprite;
  sprite.size = from.size;
  sprite.color = from.color;
  sprite.flipX = from.flipX;
  sprite.flipY = from.flipY;
  // Just under the car wherever the two overlap.
  sprite.sortingOrder = from.sortingOrder - 1;
  sprite.color.a *= alpha;
}

void ghostBehaviour::makeGhost() {
  if (ghost_) return;
  GameObject& ghost = engine().createObject("ghost");
  if (const auto* body = getComponent<SpriteRenderer>())
    copySprite(*body, ghost);
  else
    ghost.addComponent<SpriteRenderer>().color.a *= alpha;
  for (const Ref<GameObject>& ref : parts_) {
    const GameObject* part = ref.get();
    if (!part) continue;
    GameObject& copy = engine().createObject(part->name(), &ghost);
    copySprite(*part->getComponent<SpriteRenderer>(), copy);
    copy.transform().setLocalPosition(part->transform().localPosition());
    copy.transform().setLocalRotation(part->transform().localRotation());
    copy.transform().setLocalScale(part->transform().localScale());
  }
  ghost_ = &ghost;
  const GhostPose start = best_->poseAt(0.0f);
  ghost.transform().setPosition({start.x, start.y, 0.0f});
  ghost.transform().setRotation(start.degrees);
}

void ghostBehaviour::applyOption() {
  seenVersion_ = GameOptions::version();
  const bool on = GameOptions::ghost();
  if (on && best_) makeGhost();
  if (GameObject* ghost = ghost_.get()) ghost->setActive(on);
}

bool ghostBehaviour::replaying() const {
  const GameObject* ghost = ghost_.get();
  return ghost && ghost->activeInHierarchy();
}

float ghostBehaviour::runTime() const {
  const statsBehaviour* stats = stats_.get();
  return stats && stats->timing() ? engine().clock().time() - stats->startingTime() : 0.0f;
}

void ghostBehaviour::update() {
  // Options changed in the pause panel apply once the game runs again.
  if (seenVersion_ != GameOptions::version() && engine().clock().timeScale() > 0.0f) applyOption();
  GameObject* ghost = ghost_.get();
  if (!ghost || !ghost->activeInHierarchy() || !best_) return;
  // Before the run starts the ghost waits at its start; after the timed run it stays parked.
  if (stats_ && !stats_->timing() && stats_->startingTime() > 0.0f) return;
  const GhostPose p = best_->poseAt(runTime());
  // The chassis the car drew for this run.
  auto* sprite = ghost->getComponent<SpriteRenderer>();
  const auto* body = getComponent<SpriteRenderer>();
  if (sprite && body && sprite->sprite.name != body->sprite.name) sprite->sprite = body->sprite;
  ghost->transform().setPosition({p.x, p.y, 0.0f});
  ghost->transform().setRotation(p.degrees);
}

Routine ghostBehaviour::record() {
  for (;;) {
    co_await WaitForEndOfFrame{};
    if (const statsBehaviour* stats = stats_.get(); !stats || !stats->timing()) continue;
    const float t = runTime();
    // A paused frame adds nothing: the clock stood still.
    if (!recorded_.poses.empty() && t <= recorded_.poses.back().time) continue;
    const Transform& car = transform();
    const Vec3 at = car.position();
    recorded_.poses.push_back({t, at.x, at.y, car.rotation()});
  }
}
