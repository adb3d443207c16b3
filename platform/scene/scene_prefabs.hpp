#pragma once
// Prefabs: a scene object written as {"prefab": "car", ...} is replaced by the object held in
// assets/prefabs/car.json, with the instance's own name, tag, active, id and transform keys, its
// "overrides" (component fields and object keys by path) and extra components and children
// applied on top. Expansion runs before the scene is checked, so the result is checked like any
// hand-written object; every expanded value remembers the file and JSON pointer it came from so
// that problems are reported where they can be fixed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Reads prefab NAME: returns its text and sets *label to the name used in messages (the file
// path), or returns nullopt when there is no such prefab.
using PrefabReader =
    std::function<std::optional<std::string>(const std::string& name, std::string* label)>;

// Where each part of an expanded scene was written: the longest recorded prefix of a pointer into
// the expanded document gives the file and pointer of the text it came from.
class PrefabOrigins {
 public:
  void add(std::string expandedPointer, std::string location);
  // "FILE: /pointer" for a pointer into the expanded document; `label: pointer` when the value
  // was written in the scene file itself.
  std::string locate(const std::string& label, const std::string& pointer) const;
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Replaces every prefab instance under doc["objects"] in place. Problems are appended to
// *errors, each as "FILE: /pointer: what"; on any problem the document must not be used.
void expandPrefabs(nlohmann::json& doc, const std::string& label, const PrefabReader& reader,
                   PrefabOrigins* origins, std::vector<std::string>* errors);

// Expands instances object by object, for a reader that meets the scene's objects one at a time;
// each prefab file is read once per expander. Without `origins` it records none, for a reader
// that gives up at the first problem and leaves the messages to another one.
class PrefabExpander {
 public:
  PrefabExpander(std::string label, const PrefabReader& reader, PrefabOrigins* origins,
                 std::vector<std::string>* errors);
  ~PrefabExpander();
  // Expands `object` (and the instances among its children) in place; it stands at `pointer` in
  // the scene file.
  void expand(nlohmann::json& object, const std::string& pointer);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
