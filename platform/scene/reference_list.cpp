/*
 * Builds the Markdown table row by row from the registry: kindNames() gives the kinds, and fields
 * without a lookup text are skipped.
 */
#include "platform/scene/reference_list.hpp"

#include "platform/scene/registry.hpp"

namespace {
std::string targetName(const ComponentRegistry& registry, std::type_index type) {
  // GameObject is tested first because it is no component kind; a type the registry does not know
  // falls through to the plain word "component".
  if (type == typeid(GameObject)) return "object";
  if (const ComponentKind* kind = registry.byType(type)) return "`" + kind->name + "`";
  return "component";
}
}  // namespace

std::string lookedUpReferenceTable(const ComponentRegistry& registry) {
  std::string table =
      "| kind | field | refers to | when left empty, looked up on |\n"
      "|---|---|---|---|\n";
  for (const std::string& name : registry.kindNames()) {
    const ComponentKind* kind = registry.find(name);
    for (const FieldInfo& f : kind->fields) {
      if (f.lookup.empty()) continue;
      table += "| `" + name + "` | `" + f.name + "` | " + targetName(registry, f.refersTo) + " | " +
               f.lookup + " |\n";
    }
  }
  return table;
}
