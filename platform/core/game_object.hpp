#pragma once
// A scene object: name, tag, activation, a transform, components and child objects.
// Objects are created and destroyed through the Engine; destruction is deferred to the end of
// the frame so that nothing disappears under a running callback.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/component_index.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

using ObjectId = std::uint64_t;

class GameObject {
 public:
  GameObject(Engine& engine, ObjectId id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectId id() const { return id_; }
  Engine& engine() const { return engine_; }
  const LifetimeToken& lifetime() const { return lifetime_; }

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  // Runs onEnable/onDisable (and awake the first time) over the subtree whose state changes.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  GameObject& root();
  // Reparents, keeping the local transform. Null makes the object a root object.
  void setParent(GameObject* parent);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;  // inactive children included; null when out of range
  GameObject* findChild(std::string_view name) const;  // direct children only, inactive included
  // Follows a path of child names such as "panel/button"; null when a step is missing.
  GameObject* findDescendant(std::string_view path) const;
  const std::vector<GameObject*>& children() const { return children_; }
  std::string path() const;  // "/Root/Child"

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // The first component of kind T that `wanted` accepts, or null; builds no list.
  template <class T, class Pred>
  T* findComponent(Pred wanted) const;
  template <class T>
  T* getComponentInParent() const;  // this object first, then its ancestors
  template <class T>
  T* getComponentInChildren() const;  // this object first, then descendants depth first
  Component* getComponent(std::string_view kindName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args);
  Component& addComponent(std::unique_ptr<Component> component, const KindIdentity* kind = nullptr);

  // Keeps the object's root (and so its whole tree) alive across scene replacement.
  void dontDestroyOnLoad();
  bool persistent() const;

  bool destroyed() const { return destroyed_; }

  // Bumped by every write to the transform of this object or of any object below it, and when an
  // object below it is reparented: whoever scans a subtree for moves can skip it while this stays.
  unsigned subtreeTransformVersion() const { return subtree_transform_version_; }
  // A watched object is handed out by Engine::takeWatchedMoves once its subtree has moved, so
  // whoever looks after many subtrees need not poll them all.
  void setMovesWatched(bool watched) const { move_watched_ = watched; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  void transformChanged() {
    for (GameObject* o = this; o; o = o->parent_) {
      ++o->subtree_transform_version_;
      if (o->move_watched_ && !o->move_queued_) o->queueMove();
    }
  }
  void queueMove();
  void updateHierarchyActivation(bool parentActive);

  Engine& engine_;
  const ComponentIndex& index_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set when the engine attaches the object
  bool persistent_ = false;
  bool destroyed_ = false;
  bool attached_ = false;
  bool freed_ = false;
  mutable bool move_watched_ = false;  // watching does not change the object
  bool move_queued_ = false;           // its callbacks have run and it waits to be released
  std::size_t name_slot_ = 0;          // index in the engine's list of objects of this name
  unsigned subtree_transform_version_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  LifetimeToken lifetime_ = std::make_shared<const bool>(true);
};

// -- template definitions ------------------------------------------------------------------------

namespace game_object_detail {
template <class T>
T* as(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}
}  // namespace game_object_detail

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (index_.is<T>(*c)) return game_object_detail::as<T>(c.get());
  return nullptr;
}

template <class T, class Pred>
T* GameObject::findComponent(Pred wanted) const {
  for (const auto& c : components_)
    if (index_.is<T>(*c))
      if (T* t = game_object_detail::as<T>(c.get()); wanted(*t)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (index_.is<T>(*c)) out.push_back(game_object_detail::as<T>(c.get()));
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* found = o->getComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
  if (T* found = getComponent<T>()) return found;
  for (GameObject* c : children_)
    if (T* found = c->getComponentInChildren<T>()) return found;
  return nullptr;
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  addComponent(std::move(component), nullptr);
  return ref;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent() const {
  return object_->getComponentInParent<T>();
}

template <class T>
Ref<T>::Ref(T* target) : ptr_(target) {
  if (!target) return;
  if constexpr (std::is_base_of_v<GameObject, T>) {
    alive_ = target->lifetime();
  } else {
    alive_ = target->gameObject().lifetime();
  }
}
