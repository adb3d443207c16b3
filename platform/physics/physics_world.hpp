#pragma once
// The 2D physics world as the platform sees it. A backend implements it and the runtime installs
// it both as an engine system (it steps in the fixed steps of the frame) and as the service that
// rigid bodies and colliders report to. Without one installed, bodies and colliders do nothing.
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/util/math.hpp"

class Rigidbody2D;
class Collider2D;
class Joint2D;

// One shape of a collider as the physics world holds it, in world space: a closed outline
// (circles as many-sided polygons).
struct ColliderOutline {
  const Collider2D* collider = nullptr;
  bool trigger = false;
  std::vector<Vec2> points;
};

class PhysicsWorld2D : public EngineSystem {
 public:
  // Called by the components as they become enabled on an active object and stop being so.
  // Removal is immediate and ends the contacts of what goes (their end callbacks come after the
  // next step, or before either object is freed); additions take effect at the next step, or
  // once the scene they came with has been built (EngineSystem::sceneBuilt).
  virtual void bodyEnabled(Rigidbody2D& body) = 0;
  virtual void bodyDisabled(Rigidbody2D& body) = 0;
  virtual void colliderEnabled(Collider2D& collider) = 0;
  virtual void colliderDisabled(Collider2D& collider) = 0;
  // The collider's fields changed: rebuild it at the next step.
  virtual void colliderChanged(Collider2D& collider) = 0;
  // A joint is made once both of its bodies are simulated, and removed before either goes.
  virtual void jointEnabled(Joint2D& joint) = 0;
  virtual void jointDisabled(Joint2D& joint) = 0;

  virtual Vec2 gravity() const = 0;
  virtual void setGravity(Vec2 gravity) = 0;
  // Steps taken since the world was made.
  virtual long stepCount() const = 0;
  // Appends the outline of every shape in the world (one per convex piece of a collider), at the
  // pose of the last step. Colliders enabled since then are not in it yet.
  virtual void outlines(std::vector<ColliderOutline>& out) const = 0;
};
