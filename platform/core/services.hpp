#pragma once
// Engine-wide services looked up by type (ad services, HTTP, physics world, audio output...).
// A service is installed once by the runtime; components reach it through the engine.
#include <atomic>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace services_detail {
// A process-wide number per service type, so that a look-up is an index into a small table.
inline std::size_t nextSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
template <class T>
std::size_t slotOf() {
  static const std::size_t slot = nextSlot();
  return slot;
}
}  // namespace services_detail

class ServiceSet {
 public:
  template <class T>
  T* get() const {
    // Components ask for their service on every enable and disable: the answer is kept by slot,
    // checked against the type, and forgotten whenever the set changes.
    const std::size_t slot = services_detail::slotOf<T>();
    if (slot < cache_.size()) {
      const Cached& c = cache_[slot];
      if (c.generation == generation_ && c.type == std::type_index(typeid(T)))
        return static_cast<T*>(c.service);
    }
    auto it = services_.find(std::type_index(typeid(T)));
    T* found = it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    if (slot >= cache_.size()) cache_.resize(slot + 1);
    cache_[slot] = {std::type_index(typeid(T)), found, generation_};
    return found;
  }
  template <class T>
  T& install(std::shared_ptr<T> service) {
    T& ref = *service;
    services_[std::type_index(typeid(T))] = std::move(service);
    ++generation_;
    return ref;
  }
  void clear() {
    services_.clear();
    ++generation_;
  }

 private:
  struct Cached {
    std::type_index type = std::type_index(typeid(void));
    void* service = nullptr;
    std::uint64_t generation = ~std::uint64_t{0};
  };
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  mutable std::vector<Cached> cache_;
  std::uint64_t generation_ = 0;
};
