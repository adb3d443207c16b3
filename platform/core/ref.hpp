#pragma once
// A reference to a scene object or component that knows when its target has been destroyed.
// Components hold these instead of raw pointers across frames.
#include <memory>

class GameObject;

// Shared by an object and every reference to it; expires when the object is freed.
using LifetimeToken = std::shared_ptr<const bool>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null reference reads naturally as nullptr
  Ref(T* target);         // NOLINT: taking a reference to a live target is always safe

  T* get() const { return (ptr_ && !alive_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  void reset() { *this = Ref{}; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> alive_;
};
