#pragma once
// Position, rotation about the plane normal (degrees, counter-clockwise) and scale of an object,
// local to its parent. World values are composed through the parent chain on demand.
#include "platform/util/math.hpp"

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner);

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

  // -- the pose drawn between fixed steps ---------------------------------------------------
  // A transform moved during the last fixed step is drawn between its local pose before that
  // step and its pose now, by the clock's step fraction, so motion is drawn at any frame rate
  // although it happens 50 times a second; one written outside a fixed step (set directly, a
  // scene built, a per-frame update) is drawn where it is. Only drawing reads these.
  Vec3 drawnLocalPosition() const;
  float drawnLocalRotation() const;
  Vec3 drawnPosition() const;
  float drawnRotation() const;
  Vec3 drawnTransformPoint(Vec3 local) const;
  // Draws the object where it is from now on, even if a fixed step moved it (a jump inside a
  // step, a change of parent).
  void snapDrawnPose() { step_moved_ = kNotMoved; }

 private:
  static constexpr long kNotMoved = -1;
  void touched();
  // Before each write of the local pose: notes where the object stood before the fixed step.
  void aboutToMove();
  // Whether the last fixed step moved this transform (its pose is drawn in between).
  bool drawnBetweenSteps() const;

  GameObject& owner_;
  Vec3 local_position_;
  float local_rotation_ = 0.0f;
  Vec3 local_scale_{1.0f, 1.0f, 1.0f};
  Vec2 layout_offset_;
  unsigned version_ = 0;
  // The local pose before the fixed step numbered step_moved_ first moved it; kNotMoved when
  // the pose was last set outside a fixed step. An object made during a step is drawn where it
  // is until a later step moves it (its pose before that step is no place it ever stood).
  Vec3 step_from_position_;
  float step_from_rotation_ = 0.0f;
  long step_moved_ = kNotMoved;
  long made_in_step_ = kNotMoved;
};

// Rotates v by `degrees` counter-clockwise in the plane.
Vec2 rotateVector(Vec2 v, float degrees);
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
