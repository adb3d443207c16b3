// Scene files: parsing and validation. Everything is checked before anything is built, and every
// problem is reported with the file, the JSON pointer of the value and what was expected.
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/scene/event_cycles.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/scene/json_pointer.hpp"
#include "platform/scene/json_value_builder.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/scene/scene_prefabs.hpp"

namespace {

using Json = nlohmann::json;

bool isComment(std::string_view key) {
  return key.substr(0, 2) == "//";
}

bool validObjectName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos;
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
    if (j.contains("transform")) readTransform(j["transform"], pointerJoin(ptr, "transform"), o);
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
      const Json& comps = j["components"];
      const std::string cptr = pointerJoin(ptr, "components");
      if (!comps.is_array()) {
        error(cptr, "a list of components", comps);
      } else {
        for (std::size_t i = 0; i < comps.size(); ++i) {
          std::string p = pointerJoin(cptr, i);
          if (addComponent(std::make_shared<const Json>(comps[i]), p, o) && !quick_)
            pending_fields_.push_back({index, o.components.size() - 1, std::move(p)});
        }
      }
    }

    if (!quick_) plan_->byPath[o.path].push_back(index);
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
  std::unordered_set<const Json*> fields_passed_;  // components' fields whose values passed
  bool quick_ = false;  // runQuick(): paths, ids and the fields to check come from indexObjects()
};

// The quick path's SAX handler. Scene objects and their transforms go straight into the checker's
// plan; a component's text is passed over and read whole once it has ended (once per text), and
// values to skip go through a JsonValueBuilder (which checks them as nlohmann would). Returning
// false stops the parse, and the quick path gives up.
class SceneChecker::QuickReader {
 public:
  QuickReader(SceneChecker& checker, PrefabExpander& prefabs, std::string_view text)
      : checker_(checker), prefabs_(prefabs), text_(text) {}

  rapidjson::InsituStringStream* stream = nullptr;  // for the offsets of prefab instances
  bool finished() const { return finished_; }

  bool Null() { return recording_ || (toBuilder() && delivered(value_.null())); }
  bool Bool(bool b) {
    if (recording_) return true;
    if (toBuilder()) return delivered(value_.boolean(b));
    if (expect_ != Expect::Active) return false;
    expect_ = Expect::Nothing;
    object().active = b;
    return true;
  }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    if (recording_) return true;
    if (toBuilder()) return delivered(value_.number({text, length}));
    float v = 0.0f;
    if (frames_.empty() || !transformNumber({text, length}, v)) return false;  // a root number
    const Expect was = expect_;
    expect_ = Expect::Nothing;
    if (was == Expect::Rotation) {
      object().rotation = v;
      return true;
    }
    if (was == Expect::Scale) {
      object().scale = {v, v, 1.0f};
      return true;
    }
    Frame& frame = frames_.back();
    if (was != Expect::Nothing || frame.kind != Frame::Vector || frame.count == 3) return false;
    frame.values[frame.count++] = v;
    return true;
  }
  // Numbers come as text only (kParseNumbersAsStringsFlag).
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(std::int64_t) { return false; }
  bool Uint64(std::uint64_t) { return false; }
  bool Double(double) { return false; }

  bool String(const char* chars, rapidjson::SizeType length, bool) {
    if (recording_) return true;
    const std::string_view text(chars, length);
    if (toBuilder()) return delivered(value_.string(text));
    if (!nlohmannTakesString(text)) return false;
    const Expect was = expect_;
    expect_ = Expect::Nothing;
    if (was == Expect::Name) {
      object().name.assign(text);
      return validObjectName(object().name);
    }
    if (was == Expect::Tag) {
      object().tag.assign(text);
      return true;
    }
    if (was == Expect::Id) {
      object().id.assign(text);
      return !text.empty();
    }
    return false;
  }

  bool Key(const char* chars, rapidjson::SizeType length, bool) {
    if (recording_) return true;
    const std::string_view key(chars, length);
    if (value_.building()) return value_.key(key);
    if (!nlohmannTakesString(key)) return false;
    Frame& frame = frames_.back();
    if (frame.kind == Frame::Transform) return transformKey(frame, key);
    if (frame.kind == Frame::Root) {
      if (key == "objects" && !saw_objects_) {
        saw_objects_ = true;
        expect_ = Expect::Objects;
        return true;
      }
      expect_ = Expect::Skip;
      return key == "name" || isComment(key);
    }
    expect_ = Expect::Skip;
    if (frame.instance || isComment(key)) return true;
    const unsigned bit = key == "name"         ? kName
                         : key == "tag"        ? kTag
                         : key == "active"     ? kActive
                         : key == "id"         ? kId
                         : key == "transform"  ? kTransform
                         : key == "components" ? kComponents
                         : key == "children"   ? kChildren
                                               : 0;
    if (!bit) {
      // A prefab instance's keys (or a mistake): the object is read again whole at its end.
      frame.instance = true;
      return true;
    }
    if (frame.seen & bit) return false;  // written twice
    frame.seen |= bit;
    expect_ = bit == kName         ? Expect::Name
              : bit == kTag        ? Expect::Tag
              : bit == kActive     ? Expect::Active
              : bit == kId         ? Expect::Id
              : bit == kTransform  ? Expect::Transform
              : bit == kComponents ? Expect::Components
                                   : Expect::Children;
    return true;
  }

  bool StartObject() {
    if (++depth_ > kMaxJsonDepth) return false;
    if (recording_) return ++recording_;
    if (toBuilder()) return delivered(value_.startObject());
    if (frames_.empty()) {
      if (finished_) return false;
      frames_.push_back({Frame::Root});
      return true;
    }
    if (expect_ == Expect::Nothing && frames_.back().kind == Frame::Components) {
      recording_ = 1;
      component_start_ = stream->Tell() - 1;
      return true;
    }
    if (expect_ == Expect::Transform) {
      expect_ = Expect::Nothing;
      frames_.push_back({Frame::Transform, frames_.back().index});
      return true;
    }
    if (expect_ != Expect::Nothing || frames_.back().kind != Frame::Objects) return false;
    const Frame& list = frames_.back();
    if (list.depth > kMaxObjectDepth) return false;
    Frame object{Frame::Object};
    object.index = checker_.plan_->objects.size();
    object.parent = list.parent;
    object.depth = list.depth;
    object.start = stream->Tell() - 1;  // the brace just read
    checker_.plan_->objects.emplace_back().parent = object.parent;
    frames_.push_back(object);
    return true;
  }

  bool EndObject(rapidjson::SizeType) {
    --depth_;
    if (recording_) return --recording_ > 0 || finishComponent();
    if (value_.building()) return delivered(value_.end());
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind == Frame::Root) return finished_ = saw_objects_;
    if (frame.kind == Frame::Transform) return true;
    return frame.kind == Frame::Object && finishObject(frame);
  }

  bool StartArray() {
    if (++depth_ > kMaxJsonDepth) return false;
    if (recording_) return ++recording_;
    if (toBuilder()) return delivered(value_.startArray());
    const Expect was = expect_;
    expect_ = Expect::Nothing;
    if (was == Expect::Objects) {
      frames_.push_back({Frame::Objects, 0, -1, 1});
    } else if (was == Expect::Children) {
      const Frame& object = frames_.back();
      frames_.push_back({Frame::Objects, 0, static_cast<int>(object.index), object.depth + 1});
    } else if (was == Expect::Components) {
      frames_.push_back({Frame::Components, frames_.back().index});
    } else if (was == Expect::Position || was == Expect::Scale) {
      Frame vector{Frame::Vector, frames_.back().index};
      vector.scale = was == Expect::Scale;
      frames_.push_back(vector);
    } else {
      return false;
    }
    return true;
  }

  bool EndArray(rapidjson::SizeType) {
    --depth_;
    if (recording_) return --recording_ > 0 || finishComponent();
    if (value_.building()) return delivered(value_.end());
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind != Frame::Vector) return true;
    // As readTransform reads them: [x, y] or [x, y, z], a missing z being 0 (position) or 1.
    if (frame.count < 2) return false;
    const Vec3 v{frame.values[0], frame.values[1],
                 frame.count > 2 ? frame.values[2] : (frame.scale ? 1.0f : 0.0f)};
    (frame.scale ? object().scale : object().position) = v;
    return true;
  }

 private:
  static constexpr unsigned kName = 1, kTag = 2, kActive = 4, kId = 8, kTransform = 16,
                            kComponents = 32, kChildren = 64;
  // What the next value is for.
  enum class Expect {
    Nothing,
    Objects,
    Name,
    Tag,
    Active,
    Id,
    Transform,
    Components,
    Children,
    Skip,
    Position,
    Rotation,
    Scale
  };

  struct Frame {
    enum Kind { Root, Objects, Object, Components, Transform, Vector } kind;
    std::size_t index = 0;  // Object, Components: the object's place in the plan
    int parent = -1;        // Objects, Object: the parent object's place
    int depth = 0;          // Objects, Object: how deep the objects nest
    std::size_t start = 0;  // Object: the offset of its opening brace
    unsigned seen = 0;      // Object: the keys met
    bool instance = false;  // Object: it has keys of a prefab instance
    bool scale = false;     // Vector: a scale (else a position)
    int count = 0;          // Vector: the numbers read
    float values[3] = {};
  };

  ObjectPlan& object() { return checker_.plan_->objects[frames_.back().index]; }

  // Whether the event goes to a value being skipped (starting one if it opens such a value).
  bool toBuilder() {
    if (value_.building()) return true;
    if (expect_ != Expect::Skip) return false;
    expect_ = Expect::Nothing;
    value_.begin();
    return true;
  }

  // A transform's keys, read as readTransform reads them; it gives up on a key written twice.
  bool transformKey(Frame& frame, std::string_view key) {
    expect_ = Expect::Skip;
    if (isComment(key)) return true;
    const unsigned bit = key == "position" ? 1 : key == "rotation" ? 2 : key == "scale" ? 4 : 0;
    if (!bit || (frame.seen & bit)) return false;
    frame.seen |= bit;
    expect_ = bit == 1 ? Expect::Position : bit == 2 ? Expect::Rotation : Expect::Scale;
    return true;
  }

  // A number of a transform: one within the float range, as readTransform takes it.
  static bool transformNumber(std::string_view text, float& out) {
    Json n;
    if (!jsonNumberFromText(text, n) || !isFiniteFloat(n)) return false;
    out = n.get<float>();
    return true;
  }

  // A component's text has been passed over; the first one written so is read into a value and
  // checked, and later ones written alike share what it gave.
  bool finishComponent() {
    const std::string_view text = text_.substr(component_start_, stream->Tell() - component_start_);
    ObjectPlan& o = object();
    if (auto same = components_.find(text); same != components_.end()) {
      o.components.push_back(same->second);
      return true;
    }
    auto fields = std::make_shared<Json>();
    if (!jsonFromText(text, *fields) || !checker_.addComponent(std::move(fields), "", o))
      return false;
    components_.emplace(text, o.components.back());
    return true;
  }

  bool delivered(bool ok) {
    if (!ok) return false;
    if (!value_.complete()) return true;
    value_.take();  // a value skipped
    return true;
  }

  // Objects are pushed as they open; a prefab instance (or an object with a mistake) is read
  // again whole, expanded and collected as run() collects it, in the place it took.
  bool finishObject(const Frame& frame) {
    if (!frame.instance) return (frame.seen & kName) != 0;
    const std::size_t end = stream->Tell();
    Json instance = Json::parse(text_.substr(frame.start, end - frame.start), nullptr, false);
    if (instance.is_discarded()) return false;
    checker_.plan_->objects.resize(frame.index);
    prefabs_.expand(instance, "");
    if (!checker_.errors_.empty()) return false;
    checker_.collectObject(instance, "", frame.parent, "", frame.depth);
    return checker_.errors_.empty();
  }

  SceneChecker& checker_;
  PrefabExpander& prefabs_;
  std::string_view text_;
  JsonValueBuilder value_;
  std::vector<Frame> frames_;
  Expect expect_ = Expect::Nothing;
  int recording_ = 0;  // how deep inside a component's text the parse is (it builds nothing there)
  std::size_t component_start_ = 0;
  std::unordered_map<std::string_view, ComponentPlan> components_;  // by their text
  int depth_ = 0;
  bool saw_objects_ = false;
  bool finished_ = false;
};

std::optional<ParsedScene> SceneChecker::runQuick(std::string_view text) {
  quick_ = true;
  PrefabExpander prefabs(label_, prefabs_, &origins_, &errors_);
  QuickReader handler(*this, prefabs, text);
  if (!readJsonText(text, handler) || !handler.finished() || !errors_.empty() || !indexObjects())
    return std::nullopt;
  for (std::size_t i = 0; i < pending_fields_.size(); ++i)
    checkFields(pending_fields_[i]);
  if (errors_.empty()) findCycles();
  if (!errors_.empty()) return std::nullopt;
  return finish();
}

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

ParsedScene parseSceneThroughDocument(std::string_view label, std::string_view jsonText,
                                      const ComponentRegistry& registry,
                                      const PrefabReader& prefabs) {
  try {
    return SceneChecker(label, registry, prefabs).run(jsonText);
  } catch (const std::exception& e) {
    ParsedScene out;
    out.errors.push_back(std::string(label) + ": " + e.what());
    return out;
  }
}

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
