/*
 * Keeps a scene object's name, activation, place in the tree and components in step with the
 * engine. Until the engine attaches the object, renaming and activation only set fields;
 * afterwards they are also reported to it. Activation flows down the tree from parent to child,
 * while transform changes flow up it, bumping versions and queueing watched ancestors. Components
 * are owned here; parent and child links are plain pointers.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/kind_catalogue.hpp"

GameObject::GameObject(Engine& engine, ObjectId id, std::string name)
    : engine_(engine),
      index_(engine.componentIndex()),
      id_(id),
      name_(std::move(name)),
      transform_(*this) {}

GameObject::~GameObject() = default;

// The flag goes up before the engine is told, and transformChanged skips objects that have it, so
// a burst of writes queues an object once.
void GameObject::queueMove() {
  move_queued_ = true;
  engine_.watchedObjectMoved(*this);
}

void GameObject::setName(std::string name) {
  if (name == name_) return;
  std::string old = std::move(name_);
  name_ = std::move(name);
  if (attached_) engine_.renamed(*this, old);
}

void GameObject::setActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  if (!attached_ || destroyed_) return;
  updateHierarchyActivation(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::updateHierarchyActivation(bool parentActive) {
  const bool now = parentActive && active_self_;
  // An unchanged result ends the walk: toggling an ancestor changes nothing below a child that is
  // itself switched off.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Parents switch before their children, so a child's onEnable sees an active parent and a
  // child's onDisable runs after its parent has stopped being active.
  engine_.objectActivationChanged(*this);
  // Walks a copy, since a callback may add or reparent children and so change children_ during the
  // loop.
  for (GameObject* child : std::vector<GameObject*>(children_))
    child->updateHierarchyActivation(now);
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_)
    o = o->parent_;
  return *o;
}

void GameObject::setParent(GameObject* parent) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  GameObject* old = parent_;
  engine_.hierarchyChanged();
  transformChanged();  // the world pose changes under both the old and the new ancestors
  if (old)
    old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), this),
                         old->children_.end());
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  // The first call walked up the old ancestors; this one, with parent_ replaced, reaches the new
  // ones.
  transformChanged();
  if (attached_) {
    engine_.reparented(*this, old);
    updateHierarchyActivation(parent_ ? parent_->active_in_hierarchy_ : true);
  }
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

// Empty steps are skipped, so "/panel//button" finds the same object as "panel/button", and an
// empty path gives this object itself.
GameObject* GameObject::findDescendant(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) continue;
    o = o->findChild(step);
    if (!o) return nullptr;
  }
  return const_cast<GameObject*>(o);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : "/" + name_;
}

Component* GameObject::getComponent(std::string_view kindName) const {
  for (const auto& c : components_)
    if (c->kind_ && c->kind_->name == kindName) return c.get();
  return nullptr;
}

// `component` must not be null. Its back pointers and kind are set before the engine indexes or
// attaches it, so both steps find them filled in.
Component& GameObject::addComponent(std::unique_ptr<Component> component,
                                    const KindIdentity* kind) {
  Component& ref = *component;
  ref.object_ = this;
  ref.engine_ = &engine_;
  ref.transform_ = &transform_;
  ref.kind_ = kind ? kind : engine_.kinds().identityOf(ref);
  components_.push_back(std::move(component));
  engine_.hierarchyChanged();
  engine_.indexComponent(ref);
  if (attached_) engine_.attachComponent(ref);
  return ref;
}

// The flag lands on whichever object is the root now. persistent() asks the current root, so once
// that root gets a parent, the new root's flag decides.
void GameObject::dontDestroyOnLoad() {
  root().persistent_ = true;
}

bool GameObject::persistent() const {
  const GameObject* o = this;
  while (o->parent_)
    o = o->parent_;
  return o->persistent_;
}
