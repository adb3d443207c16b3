#pragma once
// Engine-wide services looked up by type (ad services, HTTP, physics world, audio output...).
// A service is installed once by the runtime; components reach it through the engine.
#include <memory>
#include <typeindex>
#include <unordered_map>

class ServiceSet {
 public:
  template <class T>
  T* get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T& install(std::shared_ptr<T> service) {
    T& ref = *service;
    services_[std::type_index(typeid(T))] = std::move(service);
    return ref;
  }
  void clear() { services_.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};
