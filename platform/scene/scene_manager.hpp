#pragma once
// Loading scenes from assets/scenes/NAME.json. A load validates the whole file first; a bad file
// or an unknown name is reported and the current scene stays. Replacement destroys every object
// not kept across scene replacement and builds the new scene's objects.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/scene/scene_prefabs.hpp"

class ComponentRegistry;
class Engine;
struct ScenePlan;
struct ParsedScene;

// The handle of a background load. Parsing and validation run off the main thread; the scene is
// built on the main thread at the end of a frame once activation is allowed.
class AsyncSceneLoad {
 public:
  ~AsyncSceneLoad();
  // True once the new scene has replaced the old one.
  bool isDone() const { return done_; }
  // 0 while reading, 0.9 once the scene is ready (and held back), 1 when done.
  float progress() const;
  // Held back (false), the ready scene waits at 0.9 until this is set to true.
  bool allowSceneActivation = true;
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  std::thread worker_;
  std::mutex mutex_;
  std::shared_ptr<ScenePlan> plan_;  // set by the worker
  std::vector<std::string> errors_;  // set by the worker
  std::atomic<bool> parsed_{false};
  // Set on the main thread once the read is known to be over; when the manager runs on settled
  // reads only (headless), a load counts as read from then on, never in the middle of a frame.
  bool settled_ = false;
  bool settledOnly_ = false;
  bool done_ = false;
  bool failed_ = false;
};

// Installed into every engine by the registry it is made with (ComponentRegistry::equip).
class SceneManager : public EngineSystem {
 public:
  SceneManager(Engine& engine, const ComponentRegistry& registry);
  ~SceneManager() override;

  // The kinds scenes are built from.
  const ComponentRegistry& registry() const { return registry_; }

  std::filesystem::path scenePath(std::string_view name) const;
  // Reads prefabs from assets/prefabs/ (the engine's asset folder) for every scene it loads.
  PrefabReader prefabs() const;

  // Inside a frame the replacement happens at the end of the frame; outside one, at once.
  // Returns false, after logging why, when the scene cannot be loaded.
  bool loadScene(std::string_view name);
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
  // Loads a scene file from anywhere (the command line's --scene PATH); the scene is named after
  // the file's stem. Scene data can only name scenes (loadScene).
  bool loadSceneFile(const std::filesystem::path& file);
  // Builds a scene from JSON text (tests, tools). Same validation as files.
  bool loadSceneFromText(std::string_view label, std::string_view jsonText);

  const std::string& activeSceneName() const { return active_name_; }

  // Blocks until every background load has read its file (headless runs call it before each
  // frame, so that a load takes the same number of frames on every run).
  void finishBackgroundReads();

  // Applies a due replacement (the frame's applySceneChanges, or at once outside a frame).
  void applyPending();
  unsigned hooks() const override { return kApplySceneChanges; }
  void applySceneChanges() override { applyPending(); }

  // Validates a file without building it; one message per problem, each naming the file.
  std::vector<std::string> checkFile(const std::filesystem::path& file) const;

 private:
  void replaceWith(const ScenePlan& plan);
  // Logs and returns false when no file bears the name (or the name could leave the folder).
  bool sceneFileExists(std::string_view name) const;
  // Holds a checked scene until the end of the frame (applies it at once outside a frame), or
  // logs its problems and returns false.
  bool queueReplacement(ParsedScene parsed, std::string_view name, bool sayRefused);

  Engine& engine_;
  const ComponentRegistry& registry_;
  std::string active_name_;
  std::shared_ptr<ScenePlan> pending_;
  std::string pending_name_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> async_;
  bool settledOnly_ = false;  // set by the first finishBackgroundReads
};
