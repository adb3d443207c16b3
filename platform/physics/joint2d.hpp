#pragma once
// Joints between two rigid bodies: the Rigidbody2D on the joint's own object and the connected
// body. The physics world makes the joint once both bodies are simulated and removes it, before
// either body goes, when the joint or either body is disabled, deactivated or destroyed; it comes
// back when all three are enabled again.
//
// Anchors are points in each object's own frame. With autoConfigureConnectedAnchor the connected
// anchor is taken, when the joint is made, as the point under this object's anchor, so that the
// bodies stay where the scene put them.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/util/math.hpp"

class Rigidbody2D;

class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;
  Vec2 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;  // whether the two bodies' colliders still collide

  // True while the physics world holds the joint.
  bool isConnected() const { return connected_; }

  // -- used by the physics world --------------------------------------------------------------
  void noteConnected(bool connected) { connected_ = connected; }

 private:
  void onEnable() override;
  void onDisable() override;

  bool connected_ = false;
};

// Lets the own body turn about the anchor relative to the connected body, optionally within
// limits and driven by a motor. Angles are this body's turn relative to the connected body since
// the joint was made, counter-clockwise.
class HingeJoint2D final : public Joint2D {
 public:
  bool useLimits = false;
  float lowerAngle = 0.0f;  // degrees
  float upperAngle = 0.0f;  // degrees
  bool useMotor = false;
  float motorSpeed = 0.0f;  // degrees per second
  float maxMotorTorque = 10000.0f;

  float jointAngle() const { return angle_; }
  float jointSpeed() const { return speed_; }

  // -- used by the physics world --------------------------------------------------------------
  void storeSimulatedAngle(float degrees, float degreesPerSecond) {
    angle_ = degrees;
    speed_ = degreesPerSecond;
  }

 private:
  float angle_ = 0.0f;
  float speed_ = 0.0f;
};

// Holds the two bodies together as one, at the pose they had when the joint was made.
class FixedJoint2D final : public Joint2D {};
