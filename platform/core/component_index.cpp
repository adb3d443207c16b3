#include "platform/core/component_index.hpp"

#include "platform/core/component.hpp"
#include "platform/core/kind_catalogue.hpp"

int ComponentIndex::slotFor(const Component& c) {
  const KindIdentity* kind = c.kindIdentity();
  // A kind handed in by hand may not be the component's own class; such a component is indexed
  // by its class, so that every list holds one class only.
  if (kind && kind->number >= 0 && kind->type == std::type_index(typeid(c))) {
    const auto n = static_cast<std::size_t>(kind->number);
    if (slot_of_kind_.size() <= n) slot_of_kind_.resize(n + 1, -1);
    int& slot = slot_of_kind_[n];
    if (slot < 0) {
      slot = static_cast<int>(lists_.size());
      lists_.emplace_back();
    }
    return slot;
  }
  auto [it, added] = slot_of_type_.try_emplace(std::type_index(typeid(c)), 0);
  if (added) {
    it->second = static_cast<int>(lists_.size());
    lists_.emplace_back();
  }
  return it->second;
}

void ComponentIndex::add(Component& c) {
  if (c.index_kind_ >= 0) return;
  const int slot = slotFor(c);
  KindList& list = lists_[static_cast<std::size_t>(slot)];
  if (list.items.size() == list.removed) ++generation_;  // a kind comes back into use
  c.index_kind_ = slot;
  c.index_pos_ = list.items.size();
  c.index_sequence_ = next_sequence_++;
  list.items.push_back(&c);
}

void ComponentIndex::remove(Component& c) {
  if (c.index_kind_ < 0) return;
  KindList& list = lists_[static_cast<std::size_t>(c.index_kind_)];
  list.items[c.index_pos_] = nullptr;
  ++list.removed;
  c.index_kind_ = -1;
  if (list.removed == list.items.size()) {
    list.items.clear();
    list.removed = 0;
  } else if (list.removed > 16 && list.removed * 2 > list.items.size()) {
    std::size_t to = 0;
    for (Component* item : list.items) {
      if (!item) continue;
      item->index_pos_ = to;
      list.items[to++] = item;
    }
    list.items.resize(to);
    list.removed = 0;
  }
}
