#include "platform/pointer_system.hpp"
void PointerSystem::dispatch() {
  queued_.clear();
}
GameObject* PointerSystem::raycast(Vec2) const {
  return nullptr;
}
GameObject* PointerSystem::handlerAt(Vec2) const {
  return nullptr;
}
GameObject* PointerSystem::pressedObject(int) const {
  return nullptr;
}
void PointerSystem::pressAt(Vec2, int) {}
Vec2 PointerSystem::centreOf(const GameObject&) {
  return {};
}
void PointerSystem::down(const PointerInput&) {}
void PointerSystem::drag(const PointerInput&) {}
void PointerSystem::up(const PointerInput&) {}
