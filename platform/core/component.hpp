#pragma once
// Base of every behaviour placed on a scene object. The engine calls the hooks below; a component
// overrides the ones it needs and never calls the base. A hook that is not overridden costs one
// call: the base implementation takes the component off the engine's per-frame or per-step list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

class Engine;
class GameObject;
class Transform;
class Collider2D;
struct KindIdentity;
struct ComponentKind;  // the scene layer's full description of a kind (platform/scene/registry.hpp)

// What a contact callback is told: the other collider and its scene object.
struct Contact2D {
  GameObject* otherObject = nullptr;
  Collider2D* otherCollider = nullptr;
  Collider2D* ownCollider = nullptr;
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  // Kept from the object when the component joins it: the car's and the level's components
  // ask for these many times a frame.
  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }

  // The kind name the scene data knows this component by ("" for unregistered kinds).
  const std::string& kindName() const;
  const KindIdentity* kindIdentity() const { return kind_; }
  // The registered kind, with its fields and operations, where the scene layer is at hand. A
  // template only so that this layer needs no definition of ComponentKind: every kind the engine
  // hands a component comes from its registry, which describes it as a ComponentKind.
  template <class Kind = ComponentKind>
  const Kind* kind() const {
    return static_cast<const Kind*>(kind_);
  }

  bool enabled() const { return enabled_; }
  // Enabling or disabling runs onEnable/onDisable when the object is active in the hierarchy.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInParent() const;

  // Starts a routine owned by this component. It runs at once up to its first wait and ends
  // with the component's object (or at stopAllRoutines).
  RoutineHandle startRoutine(Routine routine);
  void stopAllRoutines();

  // -- Hooks ---------------------------------------------------------------------------------
  // Once, when the object is first active in the hierarchy; every field and reference of the
  // scene data is set by then, and every other object of the same scene exists.
  virtual void awake() {}
  // Each time the component becomes enabled on an active object (right after awake the first time).
  virtual void onEnable() {}
  // Each time it stops being enabled or its object stops being active, and before destruction.
  virtual void onDisable() {}
  // Once, before the first fixedUpdate or update the component receives.
  virtual void start() {}
  // Once per frame, after the frame's physics steps.
  virtual void update();
  // Once per physics step (0.02 s of scaled time), before the physics world steps.
  virtual void fixedUpdate();
  // Physics contacts, delivered after the step that found them. Do not hold the pointers.
  virtual void onTriggerEnter2D(const Contact2D& /*contact*/) {}
  virtual void onTriggerExit2D(const Contact2D& /*contact*/) {}
  virtual void onCollisionEnter2D(const Contact2D& /*contact*/) {}
  // Once, when the object is destroyed (after onDisable).
  virtual void onDestroy() {}

 protected:
  // While paused, the engine's per-frame walk passes the component by without calling update.
  // It keeps its place in the walk, so it updates in the same order as before once resumed
  // (even later in the frame that resumed it). For components whose update is idle most frames.
  void pauseUpdates(bool paused) { update_paused_ = paused; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentIndex;

  GameObject* object_ = nullptr;
  Engine* engine_ = nullptr;        // object_'s engine
  Transform* transform_ = nullptr;  // object_'s transform
  const KindIdentity* kind_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;         // onEnable ran and onDisable has not
  bool wants_update_ = true;  // cleared by the base update(); see the class comment
  bool wants_fixed_ = true;
  bool update_paused_ = false;  // see pauseUpdates
  int update_slot_ = -1;        // index in the engine's per-frame list, -1 when not listed
  int fixed_slot_ = -1;
  bool start_pending_ = false;
  std::size_t start_slot_ = 0;  // index in the engine's start queue while start_pending_
  int index_kind_ = -1;         // the engine's list of this kind, -1 when not listed
  std::size_t index_pos_ = 0;
  std::uint64_t index_sequence_ = 0;  // the order components were listed in
};
