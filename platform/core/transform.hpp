#pragma once
// Position, rotation about the plane normal (degrees, counter-clockwise) and scale of an object,
// local to its parent. World values are composed through the parent chain on demand.
#include "platform/util/math.hpp"

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  Transform& root();

  Vec3 localPosition() const { return local_position_; }
  void setLocalPosition(Vec3 p);
  float localRotation() const { return local_rotation_; }
  void setLocalRotation(float degrees);
  Vec3 localScale() const { return local_scale_; }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  void setPosition(Vec3 p);
  float rotation() const;  // world rotation in degrees, as composed (not wrapped)
  void setRotation(float degrees);
  Vec3 lossyScale() const;

  // Euler angles in degrees as most tools show them: x and y are 0 in the plane, z in [0, 360).
  Vec3 eulerAngles() const;
  Vec3 localEulerAngles() const;
  // Turns the object by `degrees` about its own z axis.
  void rotate(float degrees) { setLocalRotation(local_rotation_ + degrees); }

  Vec3 right() const;                                // world direction of local +x
  Vec3 up() const;                                   // world direction of local +y
  Vec3 transformDirection(Vec3 local) const;         // rotation only
  Vec3 inverseTransformDirection(Vec3 world) const;  // rotation only
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // UI layout: the offset of this object's anchor point from its parent's pivot, set by the
  // canvas layout each frame so that anchored positions follow the parent's size.
  Vec2 layoutOffset() const { return layout_offset_; }
  void setLayoutOffset(Vec2 offset) {
    if (offset == layout_offset_) return;  // the layout runs every frame and rarely moves things
    layout_offset_ = offset;
    touched();
  }

  // Bumped on every write to this transform; physics compares it to notice moved objects.
  unsigned version() const { return version_; }

 private:
  void touched();

  GameObject& owner_;
  Vec3 local_position_;
  float local_rotation_ = 0.0f;
  Vec3 local_scale_{1.0f, 1.0f, 1.0f};
  Vec2 layout_offset_;
  unsigned version_ = 0;
};

// Rotates v by `degrees` counter-clockwise in the plane.
Vec2 rotateVector(Vec2 v, float degrees);
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
