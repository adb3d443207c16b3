#pragma once
// The scene file checker behind parseScene (platform/scene internals): the full reader (one
// nlohmann document, prefabs expanded in it, then checked; it writes every message) and the
// quick reader's entry (scene_quick_reader.cpp), which reads most files straight into the plan.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/scene/event_cycles.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/scene/json_pointer.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/scene/scene_prefabs.hpp"

namespace scene_reading {

using Json = nlohmann::json;

// The keys both readers know: of the file, of an object, of a transform.
inline constexpr std::array<std::string_view, 2> kSceneKeys = {"objects", "name"};
inline constexpr std::array<std::string_view, 7> kObjectKeys = {
    "name", "tag", "active", "id", "transform", "components", "children"};
inline constexpr std::array<std::string_view, 3> kTransformKeys = {"position", "rotation", "scale"};

// The place of `key` in `keys`, or -1.
template <std::size_t N>
int keyIndex(const std::array<std::string_view, N>& keys, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i)
    if (keys[i] == key) return static_cast<int>(i);
  return -1;
}

inline bool isComment(std::string_view key) {
  return key.substr(0, 2) == "//";
}

inline bool validObjectName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos;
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
      if (keyIndex(kSceneKeys, key) >= 0 || isComment(key)) continue;
      error(pointerJoin("", key), "one of the keys \"objects\", \"name\"", value, "unknown key");
    }
    if (doc.contains("name") && !doc["name"].is_string())
      error("/name", "the scene's name as a string", doc["name"]);
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
      error("/objects", "a list of objects", doc.value("objects", Json()));
      return finish();
    }
    // Prefab instances become plain objects first; the check below then covers them too.
    expandPrefabs(doc, label_, prefabs_, &origins_, &errors_);
    if (!errors_.empty()) return finish();
    Json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
      collectObject(objects[i], pointerJoin("/objects", i), -1, "", 1);
    // Second pass: fields, now that every object and its components are known.
    for (std::size_t i = 0; i < pending_fields_.size(); ++i)
      checkFields(pending_fields_[i]);
    if (errors_.empty()) findCycles();
    return finish();
  }

  // The quick path: rapidjson's SAX parser reads the text straight into the plan, and only
  // components' values become nlohmann values (one per text written alike). It gives up
  // (nothing) as soon as it meets anything run() would refuse; run() then reads the file again
  // and says what is wrong. Its plan is the one run() would make.
  std::optional<ParsedScene> runQuick(std::string_view text);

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
  class QuickReader;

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

  // The pointer of a value for messages. The quick path makes none: it gives up at the first
  // problem, and run() then reads the file again and says where each one is.
  template <class Key>
  std::string at(const std::string& base, const Key& key) const {
    return quick_ ? std::string() : pointerJoin(base, key);
  }

  // Objects placed by prefabs may nest deeper than any one file; the walk stays within this.
  static constexpr int kMaxObjectDepth = 128;

  // Collects `object` and its children into the plan; their components are moved out of it.
  void collectObject(Json& object, const std::string& ptr, int parent,
                     const std::string& parentPath, int depth) {
    const Json& j = object;  // read only, but for the components and children taken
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
    for (auto& [key, value] : j.items())
      if (keyIndex(kObjectKeys, key) < 0 && !isComment(key))
        error(pointerJoin(ptr, key),
              "one of the keys name, tag, active, id, transform, components, children", value,
              "unknown key");
    if (!j.contains("name") || !j["name"].is_string() ||
        !validObjectName(j["name"].get_ref<const std::string&>())) {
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
    if (j.contains("transform")) readTransform(j["transform"], at(ptr, "transform"), o);
    o.path = parentPath + "/" + o.name;

    const int index = static_cast<int>(plan_->objects.size());
    if (j.contains("id")) {
      if (!j["id"].is_string() || j["id"].get<std::string>().empty()) {
        error(pointerJoin(ptr, "id"), "a non-empty string", j["id"]);
      } else {
        o.id = j["id"].get<std::string>();
        if (quick_) {
          // indexObjects() checks ids once the whole file is read
        } else if (plan_->byId.count(o.id))
          error(pointerJoin(ptr, "id"), "an id used once in the file", j["id"], "duplicate id");
        else
          plan_->byId[o.id] = index;
      }
    }

    if (j.contains("components")) {
      Json& comps = object["components"];
      const std::string cptr = at(ptr, "components");
      if (!comps.is_array()) {
        error(cptr, "a list of components", comps);
      } else {
        for (std::size_t i = 0; i < comps.size(); ++i) {
          std::string p = at(cptr, i);
          if (addComponent(std::make_shared<const Json>(std::move(comps[i])), p, o) && !quick_)
            pending_fields_.push_back({index, o.components.size() - 1, std::move(p)});
        }
      }
    }

    if (!quick_) plan_->byPath[o.path].push_back(index);
    const std::string path = o.path;
    plan_->objects.push_back(std::move(o));

    if (j.contains("children")) {
      Json& children = object["children"];
      const std::string chptr = at(ptr, "children");
      if (!children.is_array()) {
        error(chptr, "a list of objects", children);
      } else {
        for (std::size_t i = 0; i < children.size(); ++i)
          collectObject(children[i], at(chptr, i), index, path, depth + 1);
      }
    }
  }

  // Adds the component `c`, written at `ptr`, to `o`; false when it is refused.
  bool addComponent(std::shared_ptr<const Json> fields, const std::string& ptr, ObjectPlan& o) {
    const Json& c = *fields;
    if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string()) {
      error(pointerJoin(ptr, "kind"), "a component kind name",
            c.is_object() ? c.value("kind", Json()) : c);
      return false;
    }
    const ComponentKind* kind = registry_.find(c["kind"].get_ref<const std::string&>());
    if (!kind || !kind->create) {
      error(pointerJoin(ptr, "kind"), "a known component kind", c["kind"],
            "unknown component kind");
      return false;
    }
    ComponentPlan cp;
    cp.kind = kind;
    if (c.contains("enabled")) {
      if (c["enabled"].is_boolean())
        cp.enabled = c["enabled"].get<bool>();
      else
        error(pointerJoin(ptr, "enabled"), "true or false", c["enabled"]);
    }
    cp.fields = std::move(fields);
    o.components.push_back(std::move(cp));
    return true;
  }

  // The quick path's paths, ids and components to check, in the plan's order as collectObject
  // makes them; false on an id used twice.
  bool indexObjects() {
    for (std::size_t i = 0; i < plan_->objects.size(); ++i) {
      ObjectPlan& o = plan_->objects[i];
      const int index = static_cast<int>(i);
      o.path = (o.parent >= 0 ? plan_->objects[static_cast<std::size_t>(o.parent)].path : "") +
               "/" + o.name;
      if (!o.id.empty() && !plan_->byId.emplace(o.id, index).second) return false;
      plan_->byPath[o.path].push_back(index);
      for (std::size_t c = 0; c < o.components.size(); ++c)
        pending_fields_.push_back({index, c, {}});
    }
    return true;
  }

  void readTransform(const Json& t, const std::string& ptr, ObjectPlan& o) {
    if (!t.is_object()) {
      error(ptr, "an object with position, rotation, scale", t);
      return;
    }
    for (auto& [key, value] : t.items()) {
      if (isComment(key)) continue;
      const std::string p = at(ptr, key);
      if (key == kTransformKeys[0]) {
        if (FieldCodec<Vec3>::validate(value, *this))
          error(p, FieldCodec<Vec3>::describe(), value);
        else
          o.position = {value[0].get<float>(), value[1].get<float>(),
                        value.size() > 2 ? value[2].get<float>() : 0.0f};
      } else if (key == kTransformKeys[1]) {
        if (FieldCodec<float>::validate(value, *this))
          error(p, "a number of degrees", value);
        else
          o.rotation = value.get<float>();
      } else if (key == kTransformKeys[2]) {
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
    const Json& fields = *cp.fields;
    // The values' own checks do not depend on the object: components that share their fields
    // (written alike) pass them once.
    const std::size_t errorsBefore = errors_.size();
    if (!fields_passed_.count(&fields)) {
      for (auto& [key, value] : fields.items()) {
        if (key == "kind" || key == "enabled" || isComment(key)) continue;
        const FieldInfo* f = cp.kind->field(key);
        if (!f) {
          error(pointerJoin(pf.pointer, key), "a field of " + cp.kind->name, value,
                "unknown field");
          continue;
        }
        if (f->isPrivate || f->readOnly) {
          error(pointerJoin(pf.pointer, key), "a public field of " + cp.kind->name, value,
                "\"" + key + "\" is internal state");
          continue;
        }
        if (auto expected = f->validate(value, *this))
          error(pointerJoin(pf.pointer, key), *expected, value);
      }
      if (cp.kind->validateWhole)
        if (auto e = cp.kind->validateWhole(fields))
          errors_.push_back(origins_.locate(label_, pf.pointer) + ": " + *e);
      if (errors_.size() == errorsBefore) fields_passed_.insert(&fields);
    }
    if (cp.kind->validateInScene) {
      const OwnObjectQuery query(*this, pf.object);
      if (auto problem = cp.kind->validateInScene(fields, query))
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

  void reportSyntax(std::string_view text) { errors_.push_back(label_ + whereJsonFails(text)); }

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
  std::unordered_set<const Json*> fields_passed_;  // components' fields whose values passed
  bool quick_ = false;  // runQuick(): paths, ids and the fields to check come from indexObjects()
};

}  // namespace scene_reading
