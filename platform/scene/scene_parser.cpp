// Scene files: parsing and validation. Everything is checked before anything is built, and every
// problem is reported with the file, the JSON pointer of the value and what was expected.
#include "platform/scene/scene_checker.hpp"

namespace scene_reading {

namespace {

// " (a number from 0 to 10000)" when an overload bounds its argument.
std::string argBoundsText(const std::vector<const OperationInfo*>& ops) {
  // Only the first bounded overload is quoted, even if others have bounds of their own.
  for (const OperationInfo* op : ops)
    if (op->argRange) return " (" + op->argRange->describe() + ")";
  return "";
}

}  // namespace

// Returns nothing for a good listener, otherwise a phrase saying what was expected. The checks
// build on each other: the target gives the object, the kind must be found on that object, and
// only then is the field or operation looked up in the kind.
std::optional<std::string> SceneChecker::checkListener(const Json& l) const {
  if (!l.is_object()) return "a listener {\"target\", \"kind\", \"call\" or \"set\", \"arg\"}";
  for (auto& [key, value] : l.items())
    if (key != "target" && key != "kind" && key != "call" && key != "set" && key != "arg" &&
        !isComment(key))
      return "only the keys target, kind, call, set, arg; not \"" + key + "\"";
  if (!l.contains("target") || !l["target"].is_string()) return "a \"target\" object path";
  int index = -1;
  // On success index points into plan_->objects, which the component search below relies on.
  if (auto e = resolve(l["target"].get<std::string>(), &index)) return "target: " + *e;
  if (!l.contains("kind") || !l["kind"].is_string())
    return "a \"kind\" (component kind or GameObject)";
  const std::string kindName = l["kind"].get<std::string>();
  const bool hasCall = l.contains("call"), hasSet = l.contains("set");
  // Equal flags mean that both keys are there or neither is.
  if (hasCall == hasSet) return "exactly one of \"call\" and \"set\"";
  // A missing "arg" becomes JSON null, which is what an operation without an argument accepts.
  const Json arg = l.value("arg", Json());
  // Handled ahead of the registry lookup, since GameObject isn't looked up as a component kind;
  // {"call": "SetActive", "arg": false} passes here.
  if (kindName == "GameObject") {
    if (!hasCall || l["call"] != "SetActive" || !arg.is_boolean())
      return "GameObject listeners call SetActive with a true or false \"arg\"";
    return std::nullopt;
  }
  const ComponentKind* kind = registry_.find(kindName);
  if (!kind) return "a known component kind, not \"" + kindName + "\"";
  // The component's own kind needn't be the named one; it is enough that isA holds for the named
  // kind's type.
  bool onTarget = false;
  for (const auto& c : plan_->objects[static_cast<std::size_t>(index)].components)
    if (c.kind->isA(kind->type)) onTarget = true;
  if (!onTarget)
    return "a " + kindName + " component on \"" + l["target"].get<std::string>() + "\"";
  if (hasSet) {
    if (!l["set"].is_string()) return "a field name in \"set\"";
    // Every component can be switched on and off, as in a component's own "enabled" key.
    if (l["set"] == "enabled")
      return arg.is_boolean() ? std::nullopt
                              : std::optional<std::string>("arg: expected true or false");
    const FieldInfo* f = kind->field(l["set"].get<std::string>());
    if (!f || f->isPrivate || f->readOnly) return "a public field of " + kindName + " in \"set\"";
    // Asked separately because arg already defaulted to null, so validate couldn't tell a missing
    // value from a written null.
    if (!l.contains("arg")) return "an \"arg\" with the value to set";
    if (auto e = f->validate(arg, *this)) return "arg: expected " + *e;
    return std::nullopt;
  }
  if (!l["call"].is_string()) return "an operation name in \"call\"";
  const std::string opName = l["call"].get<std::string>();
  const auto ops = kind->operationsNamed(opName);
  if (ops.empty()) return "an operation of " + kindName + ", not \"" + opName + "\"";
  // One accepting overload is enough. pickOperation uses the same test, so an argument that passes
  // here also finds its operation there.
  for (const OperationInfo* op : ops)
    if (operationAccepts(*op, arg)) return std::nullopt;
  return "an \"arg\" that " + kindName + "." + opName + " takes" + argBoundsText(ops) + ", not " +
         describeJson(arg);
}

}  // namespace scene_reading

using scene_reading::SceneChecker;

// The range, if there is one, and the type must both agree; there is no conversion between types,
// so the string "3" doesn't pass for an Int.
bool operationAccepts(const OperationInfo& op, const Json& arg) {
  if (op.argRange && !op.argRange->holds(arg)) return false;
  switch (op.arg) {
    case ArgKind::None:
      return arg.is_null();
    case ArgKind::Bool:
      return arg.is_boolean();
    case ArgKind::Int:
      // Compared as double because get<int> would cut a large value silently: 3000000000 is above
      // 2147483647 and is refused. 2.0 is refused as well, since JSON stores it as a float.
      return arg.is_number_integer() && arg.get<double>() >= std::numeric_limits<int>::min() &&
             arg.get<double>() <= std::numeric_limits<int>::max();
    case ArgKind::Float:
      return isFiniteFloat(arg);
    case ArgKind::String:
      return arg.is_string();
    case ArgKind::Enum:
      // Enums are written by name, and a name that enumInfo doesn't know is refused.
      return arg.is_string() && op.enumInfo && op.enumInfo->value(arg.get<std::string>());
  }
  return false;
}

// Call it only with an argument that operationAccepts took for the same operation. Nothing is
// checked again here: a wrong JSON type would throw, and an unknown enum name would dereference an
// empty lookup.
OperationArg operationArgFrom(const OperationInfo& op, const Json& arg) {
  switch (op.arg) {
    case ArgKind::None:
      return std::monostate{};
    case ArgKind::Bool:
      return arg.get<bool>();
    case ArgKind::Int:
      return arg.get<int>();
    case ArgKind::Float:
      return arg.get<float>();
    case ArgKind::String:
      return arg.get<std::string>();
    case ArgKind::Enum:
      return *op.enumInfo->value(arg.get<std::string>());
  }
  return std::monostate{};
}

const OperationInfo* pickOperation(const ComponentKind& kind, std::string_view name,
                                   const Json& arg) {
  // Exact kinds first, so that an int argument picks an int overload over a float one.
  const auto ops = kind.operationsNamed(name);
  for (const OperationInfo* op : ops)
    if (op->arg != ArgKind::Float && operationAccepts(*op, arg)) return op;
  // Second pass, now with float overloads: given an Int and a Float overload without ranges, 3 is
  // taken by the Int one above, while 3.5 fails there and lands here. Null means that no overload
  // takes the argument.
  for (const OperationInfo* op : ops)
    if (operationAccepts(*op, arg)) return op;
  return nullptr;
}

ParsedScene parseSceneThroughDocument(std::string_view label, std::string_view jsonText,
                                      const ComponentRegistry& registry,
                                      const PrefabReader& prefabs) {
  try {
    return SceneChecker(label, registry, prefabs).run(jsonText);
  } catch (const std::exception& e) {
    // An exception turns into a single error with no plan, so callers see an ordinary refusal.
    ParsedScene out;
    out.errors.push_back(std::string(label) + ": " + e.what());
    return out;
  }
}

// An empty quick result and an exception both lead to the document reading, which starts over from
// the text with a new SceneChecker, so nothing half read carries over. A refused file is therefore
// parsed twice, and its messages come from the second reading.
ParsedScene parseScene(std::string_view label, std::string_view jsonText,
                       const ComponentRegistry& registry, const PrefabReader& prefabs) {
  try {
    if (auto quick = SceneChecker(label, registry, prefabs).runQuick(jsonText))
      return std::move(*quick);
  } catch (const std::exception&) {
    // the long way below says what went wrong
  }
  return parseSceneThroughDocument(label, jsonText, registry, prefabs);
}
