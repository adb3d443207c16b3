#pragma once
// An ordered list of no-argument callbacks that can be added and removed while the owner runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game_core {

// Identifies one added callback so that it can be removed again (std::function has no equality).
struct CallbackId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const CallbackId&) const = default;
};

class CallbackList {
 public:
  using Callback = std::function<void()>;

  CallbackId add(Callback callback) {
    const CallbackId id{++last_id_};
    entries_.push_back({id, std::move(callback)});
    return id;
  }
  // Returns false when no callback with this id is in the list.
  bool remove(CallbackId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // Calls the entries in the order added. Each entry is copied before the call, so a callback
  // may add or remove entries of this list; entries added during the walk run next time.
  void invoke() const {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      const Callback callback = entries_[i].callback;
      if (callback) callback();
    }
  }

 private:
  struct Entry {
    CallbackId id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  std::uint64_t last_id_ = 0;
};

}  // namespace game_core
