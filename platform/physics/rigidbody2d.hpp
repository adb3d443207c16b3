#pragma once
// A 2D rigid body: the object takes part in the physics simulation as one body, together with the
// colliders on it and on its children. The body and the object's transform are kept in step: a
// transform written by a component moves the body before the next step, and a body moved by the
// simulation writes the transform after it.
#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
 public:
  // Dynamic bodies are moved by forces and contacts; kinematic ones only by their velocity or by
  // their transform, and push dynamic bodies out of their way; static ones do not move.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;          // dynamic bodies only; the colliders' densities only spread it
  float drag = 0.0f;          // linear damping, per second
  float angularDrag = 0.05f;  // angular damping, per second
  float gravityScale = 1.0f;  // times the world's gravity, which is zero by default
  bool freezeRotation = false;
  // A kinematic body also reports trigger and collision contacts with static and kinematic
  // colliders (the simulation alone reports only those with dynamic bodies). It is still not
  // stopped by them.
  bool fullKinematicContacts = false;

  // World velocity in units per second, as of the last physics step or as last set.
  Vec2 velocity() const { return velocity_; }
  // Takes effect at the next physics step.
  void setVelocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const { return angular_velocity_; }
  void setAngularVelocity(float degreesPerSecond);
  // A force at the centre of mass, applied during the next physics step (dynamic bodies only).
  void addForce(Vec2 force);

  // -- used by the physics world --------------------------------------------------------------
  // The force gathered since the last step; taking it clears it.
  Vec2 takeForce();
  // True once after each setVelocity/setAngularVelocity.
  bool takeVelocityWrite();
  void storeSimulatedVelocity(Vec2 v, float degreesPerSecond);

 private:
  void onEnable() override;
  void onDisable() override;

  Vec2 velocity_;
  float angular_velocity_ = 0.0f;
  Vec2 force_;
  bool velocity_written_ = false;
};
