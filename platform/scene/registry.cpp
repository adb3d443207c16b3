#include "platform/scene/registry.hpp"

#include <algorithm>

const FieldInfo* ComponentKind::field(std::string_view fieldName) const {
  // Later entries win, so a kind may redefine a field it inherited.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == fieldName) return &*it;
  return nullptr;
}

std::vector<const OperationInfo*> ComponentKind::operationsNamed(std::string_view opName) const {
  std::vector<const OperationInfo*> out;
  for (const auto& op : operations)
    if (op.name == opName) out.push_back(&op);
  return out;
}

bool ComponentKind::isA(std::type_index t) const {
  return type == t || std::find(bases.begin(), bases.end(), t) != bases.end();
}

const ComponentKind* ComponentRegistry::find(std::string_view name) const {
  auto it = kinds_.find(name);
  return it == kinds_.end() ? nullptr : it->second.get();
}

const ComponentKind* ComponentRegistry::byType(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

const ComponentKind* ComponentRegistry::kindOf(const Component& component) const {
  return byType(typeid(component));
}

std::vector<std::string> ComponentRegistry::kindNames() const {
  std::vector<std::string> names;
  for (const auto& [name, kind] : kinds_)
    names.push_back(name);
  return names;
}
