#include "platform/scene/scene_prefabs.hpp"

#include <map>

#include "platform/scene/json_limits.hpp"
#include "platform/scene/json_pointer.hpp"
#include "platform/scene/json_value_builder.hpp"

namespace {

using Json = nlohmann::json;

// Prefabs placed inside prefabs deeper than this are refused: such nesting is a mistake, and
// the limit keeps a malicious file from expanding without end.
constexpr std::size_t kMaxNesting = 16;

bool isComment(const std::string& key) {
  return key.rfind("//", 0) == 0;
}

std::string shown(const Json& j) {
  std::string s = j.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

struct Origin {
  std::string pointer;  // into the expanded body
  std::string file;
  std::string filePointer;
};

// A prefab file read, checked for shape and with its own nested prefabs expanded.
struct Body {
  std::string text;  // the file's text, read again for every instance but the first
  std::string label;
  std::optional<Json> root;     // expanded, until the first instance takes it
  std::vector<Origin> origins;  // pointers relative to the root
};

class Expander {
 public:
  // Without `recordOrigins` the expansion keeps no origins: for a reader that only needs to know
  // whether there are problems, not where they were written.
  Expander(const PrefabReader& reader, std::vector<std::string>* errors, bool recordOrigins)
      : reader_(reader), errors_(errors), record_origins_(recordOrigins) {}

  // Expands `obj` in place. It ends up at `at` in the expanded document and was written at
  // `filePointer` in `file`.
  void object(Json& obj, const std::string& at, const std::string& file,
              const std::string& filePointer, std::vector<Origin>& out) {
    if (!obj.is_object()) return;  // the scene checker reports it
    if (!obj.contains("prefab")) {
      expandChildren(obj, at, file, filePointer, 0, out);
      return;
    }
    Json instance = std::move(obj);
    obj = Json::object();
    const Json& nameValue = instance["prefab"];
    const std::string prefabPointer = pointerJoin(filePointer, "prefab");
    if (!nameValue.is_string()) {
      error(file, prefabPointer, "expected the name of a prefab, got " + shown(nameValue));
      return;
    }
    const std::string name = nameValue.get<std::string>();
    Body* body = load(name, file, prefabPointer);
    if (!body) return;
    Json result = take(name, *body);
    if (record_origins_)
      for (const Origin& o : body->origins)
        out.push_back({at + o.pointer, o.file, o.filePointer});

    for (auto& [key, value] : instance.items()) {
      const std::string p = pointerJoin(filePointer, key);
      if (key == "prefab" || key == "overrides" || key == "components" || key == "children" ||
          isComment(key))
        continue;
      if (key == "name" || key == "tag" || key == "active" || key == "id" || key == "transform") {
        setObjectKey(result, key, value, at, file, p, out);
      } else {
        error(file, p,
              "unknown key; expected one of the keys prefab, name, tag, active, id, transform, "
              "overrides, components, children");
      }
    }
    if (instance.contains("overrides"))
      applyOverrides(result, name, instance["overrides"], at, file,
                     pointerJoin(filePointer, "overrides"), out);
    appendList(result, instance, "components", at, file, filePointer, out);
    const std::size_t firstAdded = result.contains("children") && result["children"].is_array()
                                       ? result["children"].size()
                                       : 0;
    appendList(result, instance, "children", at, file, filePointer, out);
    expandChildren(result, at, file, filePointer, firstAdded, out);
    obj = std::move(result);
  }

 private:
  // Expands children from index `first` on; children before it came from the prefab (already
  // expanded), children after it were added by the instance written at filePointer.
  void expandChildren(Json& obj, const std::string& at, const std::string& file,
                      const std::string& filePointer, std::size_t first, std::vector<Origin>& out) {
    if (!obj.contains("children") || !obj["children"].is_array()) return;
    Json& children = obj["children"];
    for (std::size_t i = first; i < children.size(); ++i)
      object(children[i], pointerJoin(pointerJoin(at, "children"), i), file,
             pointerJoin(pointerJoin(filePointer, "children"), i - first), out);
  }

  void appendList(Json& result, const Json& instance, const char* key, const std::string& at,
                  const std::string& file, const std::string& filePointer,
                  std::vector<Origin>& out) {
    if (!instance.contains(key)) return;
    const Json& added = instance[key];
    const std::string p = pointerJoin(filePointer, key);
    if (!added.is_array()) {
      error(file, p,
            std::string("expected a list to add to the prefab's ") + key + ", got " + shown(added));
      return;
    }
    Json& list = result[key];
    if (list.is_null()) list = Json::array();
    if (!list.is_array()) return;  // the prefab's own shape error is reported by the checker
    for (std::size_t i = 0; i < added.size(); ++i) {
      if (record_origins_)
        out.push_back({pointerJoin(pointerJoin(at, key), list.size()), file, pointerJoin(p, i)});
      list.push_back(added[i]);
    }
  }

  // Sets one of an object's own keys; a transform is merged key by key.
  void setObjectKey(Json& target, const std::string& key, const Json& value, const std::string& at,
                    const std::string& file, const std::string& filePointer,
                    std::vector<Origin>& out) {
    if (key == "transform" && value.is_object() && target.contains("transform") &&
        target["transform"].is_object()) {
      for (auto& [k, v] : value.items()) {
        if (isComment(k)) continue;
        target["transform"][k] = v;
        if (record_origins_)
          out.push_back(
              {pointerJoin(pointerJoin(at, "transform"), k), file, pointerJoin(filePointer, k)});
      }
      return;
    }
    target[key] = value;
    if (record_origins_) out.push_back({pointerJoin(at, key), file, filePointer});
  }

  // Finds the object at a path of child names below root ("" is the root itself).
  Json* findObject(Json& root, const std::string& path, std::string* relative,
                   std::string* problem) {
    Json* node = &root;
    std::size_t start = 0;
    while (start < path.size()) {
      const std::size_t slash = path.find('/', start);
      const std::string step =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      start = slash == std::string::npos ? path.size() : slash + 1;
      Json* found = nullptr;
      int matches = 0;
      if (node->contains("children") && (*node)["children"].is_array()) {
        Json& children = (*node)["children"];
        for (std::size_t i = 0; i < children.size(); ++i) {
          if (children[i].is_object() && children[i].value("name", Json()) == step) {
            if (!found) {
              found = &children[i];
              *relative = pointerJoin(pointerJoin(*relative, "children"), i);
            }
            ++matches;
          }
        }
      }
      if (matches == 0) {
        *problem = "no object \"" + step + "\" on the path \"" + path + "\"";
        return nullptr;
      }
      if (matches > 1) {
        *problem = "\"" + step + "\" on the path \"" + path + "\" names " +
                   std::to_string(matches) + " objects";
        return nullptr;
      }
      node = found;
    }
    return node;
  }

  void applyOverrides(Json& root, const std::string& prefab, const Json& overrides,
                      const std::string& at, const std::string& file,
                      const std::string& filePointer, std::vector<Origin>& out) {
    if (!overrides.is_object()) {
      error(file, filePointer,
            "expected an object of \"PATH:KIND.FIELD\" and \"PATH\" overrides, got " +
                shown(overrides));
      return;
    }
    for (auto& [key, value] : overrides.items()) {
      if (isComment(key)) continue;
      const std::string p = pointerJoin(filePointer, key);
      const std::size_t colon = key.find(':');
      const std::string path = key.substr(0, colon);
      std::string relative, problem;
      Json* target = findObject(root, path, &relative, &problem);
      if (!target) {
        error(file, p, "bad override path: " + problem + " in prefab \"" + prefab + "\"");
        continue;
      }
      const std::string targetAt = at + relative;
      if (colon == std::string::npos) {
        overrideObjectKeys(*target, path, value, targetAt, file, p, out);
        continue;
      }
      const std::string member = key.substr(colon + 1);
      const std::size_t dot = member.find('.');
      const std::string kind = member.substr(0, dot);
      const std::string field = dot == std::string::npos ? "" : member.substr(dot + 1);
      if (kind.empty() || field.empty() || field == "kind") {
        error(file, p, "bad override path: expected \"PATH:KIND.FIELD\", got \"" + key + "\"");
        continue;
      }
      Json* component = nullptr;
      std::size_t index = 0;
      int matches = 0;
      if (target->contains("components") && (*target)["components"].is_array()) {
        Json& components = (*target)["components"];
        for (std::size_t i = 0; i < components.size(); ++i) {
          if (components[i].is_object() && components[i].value("kind", Json()) == kind) {
            if (!component) {
              component = &components[i];
              index = i;
            }
            ++matches;
          }
        }
      }
      const std::string where = path.empty() ? "the prefab's root" : "\"" + path + "\"";
      if (matches != 1) {
        error(file, p,
              "bad override path: " + where +
                  (matches == 0 ? " has no " + kind + " component"
                                : " has " + std::to_string(matches) + " " + kind + " components") +
                  " in prefab \"" + prefab + "\"");
        continue;
      }
      (*component)[field] = value;
      if (record_origins_)
        out.push_back(
            {pointerJoin(pointerJoin(pointerJoin(targetAt, "components"), index), field), file, p});
    }
  }

  void overrideObjectKeys(Json& target, const std::string& path, const Json& value,
                          const std::string& at, const std::string& file,
                          const std::string& filePointer, std::vector<Origin>& out) {
    if (!value.is_object()) {
      error(file, filePointer,
            "expected an object of the keys to change on \"" + path +
                "\" (name, tag, active, "
                "id, transform), got " +
                shown(value));
      return;
    }
    for (auto& [k, v] : value.items()) {
      if (isComment(k)) continue;
      if (k == "name" || k == "tag" || k == "active" || k == "id" || k == "transform")
        setObjectKey(target, k, v, at, file, pointerJoin(filePointer, k), out);
      else
        error(file, pointerJoin(filePointer, k),
              "unknown key; expected one of the keys name, tag, active, id, transform");
    }
  }

  Body* load(const std::string& name, const std::string& file, const std::string& filePointer) {
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      if (stack_[i] != name) continue;
      std::string chain;
      for (std::size_t k = i; k < stack_.size(); ++k)
        chain += stack_[k] + " -> ";
      error(file, filePointer, "prefab cycle: " + chain + name);
      return nullptr;
    }
    if (auto it = cache_.find(name); it != cache_.end()) return it->second ? &*it->second : nullptr;
    if (stack_.size() >= kMaxNesting) {
      error(file, filePointer, "prefabs nested more than " + std::to_string(kMaxNesting) + " deep");
      return nullptr;
    }
    std::string label;
    std::optional<std::string> text = reader_ ? reader_(name, &label) : std::nullopt;
    if (!text) {
      error(file, filePointer,
            "unknown prefab; expected the name of a file in assets/prefabs, got \"" + name + "\"");
      return nullptr;
    }
    std::optional<Body>& slot = cache_[name];
    Json root;
    if (!read(*text, label, root)) return nullptr;
    if (!root.is_object()) {
      error(label, "", "expected the prefab's object, got " + shown(root));
      return nullptr;
    }
    Body body;
    const std::size_t errorsBefore = errors_->size();
    if (record_origins_) body.origins.push_back({"", label, ""});
    expand(name, root, label, body.origins);
    if (errors_->size() != errorsBefore) return nullptr;
    body.text = std::move(*text);
    body.label = std::move(label);
    body.root = std::move(root);
    slot = std::move(body);
    return &*slot;
  }

  // Reads a prefab file's text into `root`. rapidjson reads it quickly into the same value; a
  // file it refuses (too deep, not JSON, a number out of range) goes the long way, which says
  // what is wrong.
  bool read(const std::string& text, const std::string& label, Json& root) {
    if (jsonFromText(text, root)) return true;
    if (auto deep = pointerBeyondDepth(text)) {
      errors_->push_back(label + ": " + *deep + ": nested deeper than " +
                         std::to_string(kMaxJsonDepth) + " arrays and objects");
      return false;
    }
    root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
      errors_->push_back(label + whereJsonFails(text));
      return false;
    }
    return true;
  }

  // The expanded prefab for one more instance. Most prefabs are placed once in a scene: the first
  // instance takes the value load() made, and later ones read and expand the text again as load()
  // did (the prefabs placed inside it are known by then). Only a prefab placed several times pays
  // for that; a copy kept for later instances would cost every prefab.
  Json take(const std::string& name, Body& body) {
    if (body.root) {
      Json root = std::move(*body.root);
      body.root.reset();
      return root;
    }
    Json root;
    read(body.text, body.label, root);
    std::vector<Origin> same;  // as body.origins
    expand(name, root, body.label, same);
    return root;
  }

  // Expands the prefab instances inside a prefab's value, with the prefab on the stack of those
  // being expanded (which finds prefabs that place themselves).
  void expand(const std::string& name, Json& root, const std::string& label,
              std::vector<Origin>& origins) {
    stack_.push_back(name);
    object(root, "", label, "", origins);
    stack_.pop_back();
  }

  void error(const std::string& file, const std::string& pointer, const std::string& what) {
    errors_->push_back(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
  }

  const PrefabReader& reader_;
  std::vector<std::string>* errors_;
  bool record_origins_;
  std::map<std::string, std::optional<Body>> cache_;
  std::vector<std::string> stack_;
};

}  // namespace

void PrefabOrigins::add(std::string expandedPointer, std::string location) {
  entries_.emplace_back(std::move(expandedPointer), std::move(location));
}

std::string PrefabOrigins::locate(const std::string& label, const std::string& pointer) const {
  const std::pair<std::string, std::string>* best = nullptr;
  for (const auto& entry : entries_) {
    const std::string& prefix = entry.first;
    const bool covers = pointer.compare(0, prefix.size(), prefix) == 0 &&
                        (pointer.size() == prefix.size() || pointer[prefix.size()] == '/');
    if (covers && (!best || prefix.size() >= best->first.size())) best = &entry;
  }
  if (!best) return label + ": " + (pointer.empty() ? "/" : pointer);
  const std::string rest = best->second + pointer.substr(best->first.size());
  return rest.back() == ' ' ? rest + "/" : rest;
}

struct PrefabExpander::State {
  State(std::string l, const PrefabReader& reader, PrefabOrigins* o,
        std::vector<std::string>* errors)
      : label(std::move(l)), origins(o), expander(reader, errors, o != nullptr) {}
  std::string label;
  PrefabOrigins* origins;
  Expander expander;
};

PrefabExpander::PrefabExpander(std::string label, const PrefabReader& reader,
                               PrefabOrigins* origins, std::vector<std::string>* errors)
    : state_(std::make_unique<State>(std::move(label), reader, origins, errors)) {}

PrefabExpander::~PrefabExpander() = default;

void PrefabExpander::expand(nlohmann::json& object, const std::string& pointer) {
  std::vector<Origin> found;
  state_->expander.object(object, pointer, state_->label, pointer, found);
  if (state_->origins)
    for (Origin& o : found)
      state_->origins->add(std::move(o.pointer), o.file + ": " + o.filePointer);
}

void expandPrefabs(nlohmann::json& doc, const std::string& label, const PrefabReader& reader,
                   PrefabOrigins* origins, std::vector<std::string>* errors) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return;
  PrefabExpander expander(label, reader, origins, errors);
  Json& objects = doc["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i)
    expander.expand(objects[i], pointerJoin("/objects", i));
}
