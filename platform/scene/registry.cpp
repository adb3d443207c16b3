/*
 * Answers lookups in the table of component kinds and equips engines with the systems registered
 * beside them. One map holds the kinds by name and another points to them by C++ class, so a
 * component leads through its dynamic type to its kind, and from there to its fields, operations
 * and bases. Value ranges test JSON numbers and word their bounds for messages. An engine gets
 * only the systems recorded before equip runs.
 */
#include "platform/scene/registry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"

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

// One flat search is enough: inherits() copies the base's own bases too, so a grandparent is
// listed directly.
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

// typeid gives the dynamic class, matched exactly: an unregistered subclass of a registered kind
// yields null.
const ComponentKind* ComponentRegistry::kindOf(const Component& component) const {
  return byType(typeid(component));
}

void ComponentRegistry::equipEnginesWith(std::function<void(Engine&)> install) {
  engine_systems_.push_back(std::move(install));
}

// The scene manager first: it is this layer's own, and the systems after it may load scenes.
void ComponentRegistry::equip(Engine& engine) const {
  auto scenes = std::make_shared<SceneManager>(engine, *this);
  // Must precede the next line, which moves the pointer away.
  engine.setSceneManager(*scenes);
  engine.addSystem(std::move(scenes));
  for (const auto& install : engine_systems_)
    install(engine);
}

std::vector<std::string> ComponentRegistry::kindNames() const {
  std::vector<std::string> names;
  for (const auto& [name, kind] : kinds_)
    names.push_back(name);
  return names;
}

namespace {
// Whole numbers print without decimals, 100000 as "100000"; 0.5 becomes "0.500000", then "0.5".
// The 1e15 limit keeps the cast within long long.
std::string boundText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::string text = std::to_string(v);
  while (text.size() > 1 && text.back() == '0')
    text.pop_back();
  return text;
}
}  // namespace

// Lists are checked recursively, so an empty list passes.
bool ValueRange::holds(const Json& value) const {
  if (value.is_array()) {
    for (const Json& item : value)
      if (!holds(item)) return false;
    return true;
  }
  if (!value.is_number()) return true;  // the field's own check judges other values
  const double v = value.get<double>();
  return (lowExcluded ? v > low : v >= low) && v <= high;
}

std::string ValueRange::describe() const {
  const bool bounded = high != std::numeric_limits<double>::infinity();
  if (!bounded)
    return (lowExcluded ? "a number greater than " : "a number of at least ") + boundText(low);
  if (low == -std::numeric_limits<double>::infinity())
    return "a number of at most " + boundText(high);
  return std::string("a number ") + (lowExcluded ? "greater than " : "from ") + boundText(low) +
         (lowExcluded ? " and at most " : " to ") + boundText(high);
}
