/*
 * Composes world poses from local position, rotation and scale by walking the parent chain on each
 * call, and converts points and directions both ways. Nothing composed is cached, so a read costs
 * one step per ancestor. A write of local position or rotation runs aboutToMove, then stores the
 * value, then calls touched: the first keeps the pose from before the current fixed step, the last
 * bumps the version and notifies the owner. The drawn functions repeat the composition with each
 * level's pose blended between the kept pose and the present one.
 */
#include "platform/core/transform.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

Vec2 rotateVector(Vec2 v, float degrees) {
  const float r = degrees * kDeg2Rad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 here and becomes 270.
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 in the addition above, which would
  // fall outside the range.
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped;
}

Transform::Transform(GameObject& owner) : owner_(owner) {
  const FrameClock& clock = owner.engine().clock();
  if (clock.inFixedStep()) made_in_step_ = clock.fixedStepCount();
}

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent())
    t = p;
  return *t;
}

void Transform::touched() {
  ++version_;
  owner_.transformChanged();
}

void Transform::aboutToMove() {
  const FrameClock& clock = owner_.engine().clock();
  if (!clock.inFixedStep()) {
    // A write outside a step drops the kept pose, so the object is drawn at its new place at once
    // instead of sliding there.
    step_moved_ = kNotMoved;
    return;
  }
  const long step = clock.fixedStepCount();
  // Only the first write in a step keeps the pose: moves from 0 to 1 to 3 blend from 0, not from
  // 1.
  if (step_moved_ == step || made_in_step_ == step) return;
  step_from_position_ = local_position_;
  step_from_rotation_ = local_rotation_;
  step_moved_ = step;
}

void Transform::setLocalPosition(Vec3 p) {
  aboutToMove();
  local_position_ = p;
  touched();
}
void Transform::setLocalRotation(float degrees) {
  aboutToMove();
  local_rotation_ = degrees;
  touched();
}
// Scale is never blended when drawn, so there is no earlier value to keep.
void Transform::setLocalScale(Vec3 s) {
  local_scale_ = s;
  touched();
}

// Scales, rotates, then shifts: (1, 0) with scale 2, rotation 90 and position (5, 0) gives (5, 2)
// in the parent's space.
Vec3 Transform::transformPoint(Vec3 local) const {
  const Vec2 scaled{local.x * local_scale_.x, local.y * local_scale_.y};
  const Vec2 placed = rotateVector(scaled, local_rotation_);
  Vec3 inParent{placed.x + local_position_.x + layout_offset_.x,
                placed.y + local_position_.y + layout_offset_.y,
                local.z * local_scale_.z + local_position_.z};
  const Transform* p = parent();
  return p ? p->transformPoint(inParent) : inParent;
}

// Undoes the outermost ancestor first, then this level in reverse order: shift, rotation, scale.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  const Vec2 offset{inParent.x - local_position_.x - layout_offset_.x,
                    inParent.y - local_position_.y - layout_offset_.y};
  const Vec2 unrotated = rotateVector(offset, -local_rotation_);
  // A zero scale flattens its axis and has no inverse; the result there is 0 rather than infinity
  // or NaN.
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, local_scale_.x), safeDiv(unrotated.y, local_scale_.y),
          safeDiv(inParent.z - local_position_.z, local_scale_.z)};
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  const Vec3 local{local_position_.x + layout_offset_.x, local_position_.y + layout_offset_.y,
                   local_position_.z};
  return p ? p->transformPoint(local) : local;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  Vec3 local = p ? p->inverseTransformPoint(world) : world;
  // position() adds the layout offset again, so it must not be stored as well.
  local.x -= layout_offset_.x;
  local.y -= layout_offset_.y;
  setLocalPosition(local);
}

float Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() + local_rotation_ : local_rotation_;
}

void Transform::setRotation(float degrees) {
  const Transform* p = parent();
  setLocalRotation(p ? degrees - p->rotation() : degrees);
}

// Multiplies axis by axis and ignores rotation, so it is inexact for a turned child under an
// unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return local_scale_;
  const Vec3 ps = p->lossyScale();
  return {ps.x * local_scale_.x, ps.y * local_scale_.y, ps.z * local_scale_.z};
}

Vec3 Transform::eulerAngles() const {
  return {0.0f, 0.0f, wrapDegrees(rotation())};
}
Vec3 Transform::localEulerAngles() const {
  return {0.0f, 0.0f, wrapDegrees(local_rotation_)};
}

Vec3 Transform::transformDirection(Vec3 local) const {
  const Vec2 d = rotateVector(local.xy(), rotation());
  return {d.x, d.y, local.z};
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
  const Vec2 d = rotateVector(world.xy(), -rotation());
  return {d.x, d.y, world.z};
}

Vec3 Transform::right() const {
  return transformDirection({1.0f, 0.0f, 0.0f});
}
Vec3 Transform::up() const {
  return transformDirection({0.0f, 1.0f, 0.0f});
}

// -- drawn pose -----------------------------------------------------------------------------------

bool Transform::drawnBetweenSteps() const {
  // Once a later step passes without moving this transform, the numbers differ and it is drawn at
  // rest.
  return step_moved_ != kNotMoved && step_moved_ == owner_.engine().clock().fixedStepCount();
}

Vec3 Transform::drawnLocalPosition() const {
  if (!drawnBetweenSteps()) return local_position_;
  const float f = owner_.engine().clock().stepFraction();
  return step_from_position_ + (local_position_ - step_from_position_) * f;
}

// From 350 to 10 the difference becomes +20, so half a step draws 360, not 180.
float Transform::drawnLocalRotation() const {
  if (!drawnBetweenSteps()) return local_rotation_;
  const float f = owner_.engine().clock().stepFraction();
  // The short way round: a pose written wrapped into [0, 360) may jump by a turn in one step.
  return step_from_rotation_ + std::remainder(local_rotation_ - step_from_rotation_, 360.0f) * f;
}

Vec3 Transform::drawnTransformPoint(Vec3 local) const {
  const Vec2 scaled{local.x * local_scale_.x, local.y * local_scale_.y};
  const Vec2 placed = rotateVector(scaled, drawnLocalRotation());
  const Vec3 at = drawnLocalPosition();
  Vec3 inParent{placed.x + at.x + layout_offset_.x, placed.y + at.y + layout_offset_.y,
                local.z * local_scale_.z + at.z};
  const Transform* p = parent();
  return p ? p->drawnTransformPoint(inParent) : inParent;
}

Vec3 Transform::drawnPosition() const {
  const Vec3 at = drawnLocalPosition();
  const Vec3 local{at.x + layout_offset_.x, at.y + layout_offset_.y, at.z};
  const Transform* p = parent();
  return p ? p->drawnTransformPoint(local) : local;
}

// Each level blends its own rotation, so a still child turns smoothly with a parent that moved.
float Transform::drawnRotation() const {
  const Transform* p = parent();
  return p ? p->drawnRotation() + drawnLocalRotation() : drawnLocalRotation();
}
