#pragma once
// What the engine knows of component kinds. The scene layer's ComponentRegistry holds the rest of
// a kind (factory, fields, operations) and is the catalogue every engine is made with; the engine
// only needs a kind's name, its number and its class, and the systems an engine of these kinds
// runs with.
#include <string>
#include <typeindex>

class Component;
class Engine;

struct KindIdentity {
  std::string name;  // as scene data spells it
  int number = -1;   // fixed at registration: the engine's per-kind lists are found by it
  std::type_index type = typeid(void);
};

class KindCatalogue {
 public:
  virtual ~KindCatalogue() = default;
  // The registered kind of the component's class, or null for a class nobody registered.
  virtual const KindIdentity* identityOf(const Component& component) const = 0;
  // Installs into a new engine the systems these kinds need (the scene manager, the canvas
  // layout, pointer routing, audio), in the order they take part in the frame. The engine calls
  // it once, at the end of its constructor, before any other system is added.
  virtual void equip(Engine& engine) const = 0;
};
