#pragma once
// The engine's index of live components by kind. Each kind has its list of components in the
// order they were added, so "every component of kind T" costs what there is of T, whatever the
// size of the scene. A kind is a registered kind (by the number the registry gave it) or, for a
// component type nobody registered, that C++ type.
//
// Whether a kind counts as a T (its class is T or derives from it) is found once per pair, by
// one dynamic_cast of one of its components, and kept; after that the answer is a table look-up.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"

namespace component_index_detail {
// A process-wide number for each C++ type that anyone queries by.
inline int nextQuerySlot() {
  static std::atomic<int> next{0};
  return next++;
}
template <class T>
int querySlot() {
  static const int slot = nextQuerySlot();
  return slot;
}
}  // namespace component_index_detail

class ComponentIndex {
 public:
  ComponentIndex() = default;
  ComponentIndex(const ComponentIndex&) = delete;
  ComponentIndex& operator=(const ComponentIndex&) = delete;

  // Lists the component under its kind, after every component added before it.
  void add(Component& c);
  // Takes the component off its kind's list (constant time; the list is compacted now and then).
  void remove(Component& c);

  // Whether the component is a T, without a dynamic_cast once its kind has been seen.
  template <class T>
  bool is(const Component& c) const;
  // Components that are a T, in the order they were added, into `out` (cleared first, so that
  // a caller running every frame keeps its buffer); `keep` filters them.
  template <class T, class Keep>
  void allInto(std::vector<T*>& out, Keep keep) const;

 private:
  struct KindList {
    std::vector<Component*> items;  // null where a component was removed
    std::size_t removed = 0;
    const Component* sample() const {
      for (const Component* c : items)
        if (c) return c;
      return nullptr;
    }
  };
  // Per query type: for each kind slot, 0 while unknown, 1 when it is a T, -1 when it is not;
  // and the kinds that are a T, rebuilt when a kind's list fills again after being empty.
  struct Query {
    std::vector<signed char> verdict;
    std::vector<int> matching;
    std::uint64_t generation = ~0ull;
  };

  int slotFor(const Component& c);
  template <class T>
  static std::uint64_t sequenceOf(const T* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<const Component*>(c)->index_sequence_;
    else
      return dynamic_cast<const Component*>(c)->index_sequence_;
  }
  Query& query(int slot) const {
    if (static_cast<std::size_t>(slot) >= queries_.size()) queries_.resize(slot + 1);
    return queries_[static_cast<std::size_t>(slot)];
  }
  template <class T>
  signed char verdict(Query& q, int kindSlot, const Component& sample) const;
  template <class T>
  const std::vector<int>& matching() const;

  std::vector<KindList> lists_;
  std::vector<int> slot_of_kind_;  // by registered kind number, -1 when not seen yet
  std::unordered_map<std::type_index, int> slot_of_type_;  // components of unregistered kinds
  std::uint64_t next_sequence_ = 0;
  // Bumped when a kind's list goes from empty to holding a component.
  std::uint64_t generation_ = 0;
  mutable std::vector<Query> queries_;
};

// -- template definitions ------------------------------------------------------------------------

template <class T>
signed char ComponentIndex::verdict(Query& q, int kindSlot, const Component& sample) const {
  const auto k = static_cast<std::size_t>(kindSlot);
  if (q.verdict.size() <= k) q.verdict.resize(lists_.size(), 0);
  signed char& v = q.verdict[k];
  if (v == 0) v = dynamic_cast<const T*>(&sample) ? 1 : -1;
  return v;
}

template <class T>
bool ComponentIndex::is(const Component& c) const {
  if (c.index_kind_ < 0) return dynamic_cast<const T*>(&c) != nullptr;
  return verdict<T>(query(component_index_detail::querySlot<T>()), c.index_kind_, c) > 0;
}

template <class T>
const std::vector<int>& ComponentIndex::matching() const {
  Query& q = query(component_index_detail::querySlot<T>());
  if (q.generation != generation_) {
    q.generation = generation_;
    q.matching.clear();
    for (std::size_t k = 0; k < lists_.size(); ++k) {
      const int slot = static_cast<int>(k);
      if (k < q.verdict.size() && q.verdict[k] != 0) {
        if (q.verdict[k] > 0) q.matching.push_back(slot);
      } else if (const Component* sample = lists_[k].sample()) {
        if (verdict<T>(q, slot, *sample) > 0) q.matching.push_back(slot);
      }
    }
  }
  return q.matching;
}

template <class T, class Keep>
void ComponentIndex::allInto(std::vector<T*>& out, Keep keep) const {
  out.clear();
  const std::vector<int>& kinds = matching<T>();
  for (int k : kinds)
    for (Component* c : lists_[static_cast<std::size_t>(k)].items)
      if (c && keep(*c)) {
        if constexpr (std::is_base_of_v<Component, T>)
          out.push_back(static_cast<T*>(c));
        else
          out.push_back(dynamic_cast<T*>(c));
      }
  // Several kinds are a T (the colliders): put their components back in the order they came.
  if (kinds.size() > 1)
    std::stable_sort(out.begin(), out.end(),
                     [](const T* a, const T* b) { return sequenceOf(a) < sequenceOf(b); });
}
