#pragma once
// A scene file checked and flattened, ready to be built. Produced off the main thread by an
// asynchronous load; building it touches the engine and runs on the main thread.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/scene_prefabs.hpp"
#include "platform/util/math.hpp"

struct ComponentKind;
class ComponentRegistry;
class Engine;
class GameObject;

struct ComponentPlan {
  const ComponentKind* kind = nullptr;
  bool enabled = true;
  // The component's JSON object, "kind" and "enabled" included. Components written alike in one
  // file may share it.
  std::shared_ptr<const nlohmann::json> fields;
};

struct ObjectPlan {
  std::string name;
  std::string tag = "Untagged";
  std::string id;
  std::string path;
  bool active = true;
  int parent = -1;
  Vec3 position;
  float rotation = 0.0f;
  Vec3 scale{1.0f, 1.0f, 1.0f};
  std::vector<ComponentPlan> components;
};

struct ScenePlan {
  std::string label;  // the file name, for messages
  std::vector<ObjectPlan> objects;
  std::map<std::string, std::vector<int>, std::less<>> byPath;
  std::map<std::string, int, std::less<>> byId;
};

struct ParsedScene {
  std::shared_ptr<ScenePlan> plan;  // null when there are errors
  std::vector<std::string> errors;  // each "LABEL: /json/pointer: what was expected"
};

// Parses and validates a whole scene; never throws. Prefab instances are read through `prefabs`
// (none without one).
ParsedScene parseScene(std::string_view label, std::string_view jsonText,
                       const ComponentRegistry& registry, const PrefabReader& prefabs = {});

// The same result, always read the long way: the whole text into one nlohmann document, prefabs
// expanded in it, then checked. parseScene reads most files straight into the plan instead and
// takes this way only for a file it would refuse; tests hold the two to the same results.
ParsedScene parseSceneThroughDocument(std::string_view label, std::string_view jsonText,
                                      const ComponentRegistry& registry,
                                      const PrefabReader& prefabs = {});

// Builds the plan's objects in the engine and activates them. The plan must be valid.
void buildScene(const ScenePlan& plan, Engine& engine);
