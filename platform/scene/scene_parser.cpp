// Scene files: parsing and validation. Everything is checked before anything is built, and every
// problem is reported with the file, the JSON pointer of the value and what was expected.
#include <set>

#include "platform/scene/event_cycles.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/scene/json_pointer.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/scene/scene_prefabs.hpp"

namespace {

using Json = nlohmann::json;

bool isComment(const std::string& key) {
  return key.rfind("//", 0) == 0;
}

// " (a number from 0 to 10000)" when an overload bounds its argument.
std::string argBoundsText(const std::vector<const OperationInfo*>& ops) {
  for (const OperationInfo* op : ops)
    if (op->argRange) return " (" + op->argRange->describe() + ")";
  return "";
}

class SceneChecker final : public ValidationContext {
 public:
  SceneChecker(std::string_view label, const ComponentRegistry& registry,
               const PrefabReader& prefabs)
      : label_(label), registry_(registry), prefabs_(prefabs) {
    plan_ = std::make_shared<ScenePlan>();
    plan_->label = label_;
  }

  ParsedScene run(std::string_view text) {
    if (auto deep = pointerBeyondDepth(text)) {
      errors_.push_back(label_ + ": " + *deep + ": nested deeper than " +
                        std::to_string(kMaxJsonDepth) + " arrays and objects");
      return finish();
    }
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
      reportSyntax(text);
      return finish();
    }
    if (!doc.is_object()) {
      error("", "an object with \"objects\"", doc);
      return finish();
    }
    for (auto& [key, value] : doc.items()) {
      if (key == "objects" || key == "name" || isComment(key)) continue;
      error(pointerJoin("", key), "one of the keys \"objects\", \"name\"", value, "unknown key");
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
      error("/objects", "a list of objects", doc.value("objects", Json()));
      return finish();
    }
    // Prefab instances become plain objects first; the check below then covers them too.
    expandPrefabs(doc, label_, prefabs_, &origins_, &errors_);
    if (!errors_.empty()) return finish();
    const Json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
      collectObject(objects[i], pointerJoin("/objects", i), -1, "", 1);
    // Second pass: fields, now that every object and its components are known.
    for (std::size_t i = 0; i < pending_fields_.size(); ++i)
      checkFields(pending_fields_[i]);
    if (errors_.empty()) findCycles();
    return finish();
  }

  // -- ValidationContext -------------------------------------------------------------------

  std::optional<std::string> checkObjectRef(const std::string& ref) const override {
    int index = -1;
    return resolve(ref, &index);
  }

  std::optional<std::string> checkComponentRef(const std::string& ref,
                                               std::type_index type) const override {
    int index = -1;
    if (auto e = resolve(ref, &index)) return e;
    for (const auto& c : plan_->objects[static_cast<std::size_t>(index)].components)
      if (c.kind->isA(type)) return std::nullopt;
    const ComponentKind* wanted = registry_.byType(type);
    return "an object with a " + (wanted ? wanted->name : std::string("matching")) +
           " component at \"" + ref + "\"";
  }

  std::optional<std::string> checkListener(const Json& l) const override;

 private:
  struct PendingFields {
    int object;
    std::size_t component;
    std::string pointer;
  };

  std::optional<std::string> resolve(const std::string& ref, int* index) const {
    if (ref.empty()) return "an object path (\"/a/b\" or \"#id\")";
    if (ref[0] == '#') {
      auto it = plan_->byId.find(ref.substr(1));
      if (it == plan_->byId.end()) return "the id of an object in this file, not \"" + ref + "\"";
      *index = it->second;
      return std::nullopt;
    }
    if (ref[0] != '/') return "an object path starting with \"/\" or \"#\", not \"" + ref + "\"";
    auto it = plan_->byPath.find(ref);
    if (it == plan_->byPath.end()) return "the path of an object in this file, not \"" + ref + "\"";
    if (it->second.size() > 1)
      return "a path naming one object; \"" + ref + "\" names " +
             std::to_string(it->second.size()) + " (give one an \"id\")";
    *index = it->second.front();
    return std::nullopt;
  }

  // Objects placed by prefabs may nest deeper than any one file; the walk stays within this.
  static constexpr int kMaxObjectDepth = 128;

  void collectObject(const Json& j, const std::string& ptr, int parent,
                     const std::string& parentPath, int depth) {
    if (depth > kMaxObjectDepth) {
      error(ptr, "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep", Json(),
            "children nested too deep");
      return;
    }
    if (!j.is_object()) {
      error(ptr, "an object", j);
      return;
    }
    ObjectPlan o;
    o.parent = parent;
    static const std::set<std::string> kKeys = {"name",      "tag",        "active",  "id",
                                                "transform", "components", "children"};
    for (auto& [key, value] : j.items())
      if (!kKeys.count(key) && !isComment(key))
        error(pointerJoin(ptr, key),
              "one of the keys name, tag, active, id, transform, components, children", value,
              "unknown key");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty() ||
        j["name"].get<std::string>().find('/') != std::string::npos) {
      error(pointerJoin(ptr, "name"), "a non-empty name without \"/\"", j.value("name", Json()));
    } else {
      o.name = j["name"].get<std::string>();
    }
    if (j.contains("tag")) {
      if (j["tag"].is_string())
        o.tag = j["tag"].get<std::string>();
      else
        error(pointerJoin(ptr, "tag"), "a string", j["tag"]);
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean())
        o.active = j["active"].get<bool>();
      else
        error(pointerJoin(ptr, "active"), "true or false", j["active"]);
    }
    if (j.contains("transform")) readTransform(j["transform"], pointerJoin(ptr, "transform"), o);
    o.path = parentPath + "/" + o.name;

    const int index = static_cast<int>(plan_->objects.size());
    if (j.contains("id")) {
      if (!j["id"].is_string() || j["id"].get<std::string>().empty()) {
        error(pointerJoin(ptr, "id"), "a non-empty string", j["id"]);
      } else {
        o.id = j["id"].get<std::string>();
        if (plan_->byId.count(o.id))
          error(pointerJoin(ptr, "id"), "an id used once in the file", j["id"], "duplicate id");
        else
          plan_->byId[o.id] = index;
      }
    }

    if (j.contains("components")) {
      const Json& comps = j["components"];
      const std::string cptr = pointerJoin(ptr, "components");
      if (!comps.is_array()) {
        error(cptr, "a list of components", comps);
      } else {
        for (std::size_t i = 0; i < comps.size(); ++i) {
          const std::string p = pointerJoin(cptr, i);
          const Json& c = comps[i];
          if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string()) {
            error(pointerJoin(p, "kind"), "a component kind name",
                  c.is_object() ? c.value("kind", Json()) : c);
            continue;
          }
          const std::string kindName = c["kind"].get<std::string>();
          const ComponentKind* kind = registry_.find(kindName);
          if (!kind || !kind->create) {
            error(pointerJoin(p, "kind"), "a known component kind", c["kind"],
                  "unknown component kind");
            continue;
          }
          ComponentPlan cp;
          cp.kind = kind;
          cp.fields = c;
          if (c.contains("enabled")) {
            if (c["enabled"].is_boolean())
              cp.enabled = c["enabled"].get<bool>();
            else
              error(pointerJoin(p, "enabled"), "true or false", c["enabled"]);
          }
          pending_fields_.push_back({index, o.components.size(), p});
          o.components.push_back(std::move(cp));
        }
      }
    }

    plan_->byPath[o.path].push_back(index);
    const std::string path = o.path;
    plan_->objects.push_back(std::move(o));

    if (j.contains("children")) {
      const Json& children = j["children"];
      const std::string chptr = pointerJoin(ptr, "children");
      if (!children.is_array()) {
        error(chptr, "a list of objects", children);
      } else {
        for (std::size_t i = 0; i < children.size(); ++i)
          collectObject(children[i], pointerJoin(chptr, i), index, path, depth + 1);
      }
    }
  }

  void readTransform(const Json& t, const std::string& ptr, ObjectPlan& o) {
    if (!t.is_object()) {
      error(ptr, "an object with position, rotation, scale", t);
      return;
    }
    for (auto& [key, value] : t.items()) {
      if (isComment(key)) continue;
      const std::string p = pointerJoin(ptr, key);
      if (key == "position") {
        if (FieldCodec<Vec3>::validate(value, *this))
          error(p, FieldCodec<Vec3>::describe(), value);
        else
          o.position = {value[0].get<float>(), value[1].get<float>(),
                        value.size() > 2 ? value[2].get<float>() : 0.0f};
      } else if (key == "rotation") {
        if (FieldCodec<float>::validate(value, *this))
          error(p, "a number of degrees", value);
        else
          o.rotation = value.get<float>();
      } else if (key == "scale") {
        if (isFiniteFloat(value)) {
          const float s = value.get<float>();
          o.scale = {s, s, 1.0f};
        } else if (FieldCodec<Vec3>::validate(value, *this)) {
          error(p, "a number or [x, y]", value);
        } else {
          o.scale = {value[0].get<float>(), value[1].get<float>(),
                     value.size() > 2 ? value[2].get<float>() : 1.0f};
        }
      } else {
        error(p, "one of the keys position, rotation, scale", value, "unknown key");
      }
    }
  }

  void checkFields(const PendingFields& pf) {
    const ComponentPlan& cp =
        plan_->objects[static_cast<std::size_t>(pf.object)].components[pf.component];
    for (auto& [key, value] : cp.fields.items()) {
      if (key == "kind" || key == "enabled" || isComment(key)) continue;
      const std::string p = pointerJoin(pf.pointer, key);
      const FieldInfo* f = cp.kind->field(key);
      if (!f) {
        error(p, "a field of " + cp.kind->name, value, "unknown field");
        continue;
      }
      if (f->isPrivate || f->readOnly) {
        error(p, "a public field of " + cp.kind->name, value, "\"" + key + "\" is internal state");
        continue;
      }
      if (auto expected = f->validate(value, *this)) error(p, *expected, value);
    }
    if (cp.kind->validateWhole)
      if (auto e = cp.kind->validateWhole(cp.fields))
        errors_.push_back(origins_.locate(label_, pf.pointer) + ": " + *e);
    if (cp.kind->validateInScene) {
      const OwnObjectQuery query(*this, pf.object);
      if (auto problem = cp.kind->validateInScene(cp.fields, query))
        errors_.push_back(origins_.locate(label_, problem->field.empty()
                                                      ? pf.pointer
                                                      : pointerJoin(pf.pointer, problem->field)) +
                          ": " + problem->message);
    }
  }

  void findCycles() {
    std::vector<ComponentSite> sites;
    for (const PendingFields& pf : pending_fields_)
      sites.push_back({pf.object, pf.component, pf.pointer});
    for (const EventLoop& loop : findEventCycles(*plan_, sites, registry_))
      errors_.push_back(origins_.locate(label_, loop.pointer) + ": " + loop.message);
  }

  // What a component's in-scene check sees of its own object.
  class OwnObjectQuery final : public SceneQuery {
   public:
    OwnObjectQuery(const SceneChecker& checker, int object) : checker_(checker), object_(object) {}
    bool ownObjectHas(std::type_index type) const override {
      for (const auto& c : checker_.plan_->objects[static_cast<std::size_t>(object_)].components)
        if (c.kind->isA(type)) return true;
      return false;
    }
    bool namesOwnObject(const std::string& ref) const override {
      int index = -1;
      return !checker_.resolve(ref, &index) && index == object_;
    }

   private:
    const SceneChecker& checker_;
    int object_;
  };

  void reportSyntax(std::string_view text) {
    // Parse again with exceptions only to learn where the text goes wrong.
    try {
      const Json ignored = Json::parse(text);
      (void)ignored;
    } catch (const Json::parse_error& e) {
      std::size_t line = 1, column = 1;
      const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
      for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      std::string what = e.what();
      const auto colon = what.rfind(": ");
      if (colon != std::string::npos) what = what.substr(colon + 2);
      errors_.push_back(label_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                        ": syntax error: " + what);
      return;
    } catch (...) {
    }
    errors_.push_back(label_ + ": syntax error");
  }

  void error(const std::string& ptr, const std::string& expected, const Json& got,
             const std::string& what = "") {
    std::string line = origins_.locate(label_, ptr) + ": ";
    if (!what.empty()) line += what + "; ";
    line += "expected " + expected;
    if (!got.is_null() || what.empty()) line += ", got " + describeJson(got);
    errors_.push_back(std::move(line));
  }

  ParsedScene finish() {
    ParsedScene out;
    out.errors = std::move(errors_);
    if (out.errors.empty()) out.plan = std::move(plan_);
    return out;
  }

  std::string label_;
  const ComponentRegistry& registry_;
  const PrefabReader& prefabs_;
  PrefabOrigins origins_;  // where expanded prefab values were written
  std::shared_ptr<ScenePlan> plan_;
  std::vector<PendingFields> pending_fields_;
  std::vector<std::string> errors_;
};

std::optional<std::string> SceneChecker::checkListener(const Json& l) const {
  if (!l.is_object()) return "a listener {\"target\", \"kind\", \"call\" or \"set\", \"arg\"}";
  for (auto& [key, value] : l.items())
    if (key != "target" && key != "kind" && key != "call" && key != "set" && key != "arg" &&
        !isComment(key))
      return "only the keys target, kind, call, set, arg; not \"" + key + "\"";
  if (!l.contains("target") || !l["target"].is_string()) return "a \"target\" object path";
  int index = -1;
  if (auto e = resolve(l["target"].get<std::string>(), &index)) return "target: " + *e;
  if (!l.contains("kind") || !l["kind"].is_string())
    return "a \"kind\" (component kind or GameObject)";
  const std::string kindName = l["kind"].get<std::string>();
  const bool hasCall = l.contains("call"), hasSet = l.contains("set");
  if (hasCall == hasSet) return "exactly one of \"call\" and \"set\"";
  const Json arg = l.value("arg", Json());
  if (kindName == "GameObject") {
    if (!hasCall || l["call"] != "SetActive" || !arg.is_boolean())
      return "GameObject listeners call SetActive with a true or false \"arg\"";
    return std::nullopt;
  }
  const ComponentKind* kind = registry_.find(kindName);
  if (!kind) return "a known component kind, not \"" + kindName + "\"";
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
    if (!l.contains("arg")) return "an \"arg\" with the value to set";
    if (auto e = f->validate(arg, *this)) return "arg: expected " + *e;
    return std::nullopt;
  }
  if (!l["call"].is_string()) return "an operation name in \"call\"";
  const std::string opName = l["call"].get<std::string>();
  const auto ops = kind->operationsNamed(opName);
  if (ops.empty()) return "an operation of " + kindName + ", not \"" + opName + "\"";
  for (const OperationInfo* op : ops)
    if (operationAccepts(*op, arg)) return std::nullopt;
  return "an \"arg\" that " + kindName + "." + opName + " takes" + argBoundsText(ops) + ", not " +
         describeJson(arg);
}

}  // namespace

bool operationAccepts(const OperationInfo& op, const Json& arg) {
  if (op.argRange && !op.argRange->holds(arg)) return false;
  switch (op.arg) {
    case ArgKind::None:
      return arg.is_null();
    case ArgKind::Bool:
      return arg.is_boolean();
    case ArgKind::Int:
      return arg.is_number_integer() && arg.get<double>() >= std::numeric_limits<int>::min() &&
             arg.get<double>() <= std::numeric_limits<int>::max();
    case ArgKind::Float:
      return isFiniteFloat(arg);
    case ArgKind::String:
      return arg.is_string();
    case ArgKind::Enum:
      return arg.is_string() && op.enumInfo && op.enumInfo->value(arg.get<std::string>());
  }
  return false;
}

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
  for (const OperationInfo* op : ops)
    if (operationAccepts(*op, arg)) return op;
  return nullptr;
}

ParsedScene parseScene(std::string_view label, std::string_view jsonText,
                       const ComponentRegistry& registry, const PrefabReader& prefabs) {
  try {
    return SceneChecker(label, registry, prefabs).run(jsonText);
  } catch (const std::exception& e) {
    ParsedScene out;
    out.errors.push_back(std::string(label) + ": " + e.what());
    return out;
  }
}
