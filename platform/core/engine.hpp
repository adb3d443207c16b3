#pragma once
// The engine: owns the scene objects, the frame clock, the routines and the platform services,
// and runs one frame at a time in a fixed, documented order (see runFrame).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component_index.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/frame_clock.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/kind_catalogue.hpp"
#include "platform/core/routine_scheduler.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/services.hpp"
#include "platform/store/preference_store.hpp"

// Installed by the layers above this one when the engine is equipped (KindCatalogue::equip).
class SceneManager;
class PointerSystem;
class AudioSystem;

struct EngineConfig {
  std::filesystem::path assetDir = PARKING_ASSET_DIR;  // hand-written: scenes, ads
  std::filesystem::path generatedAssetDir = PARKING_GENERATED_ASSET_DIR;  // sprites, sounds
  // A level designer's folders (--assets), searched first, in order, for scenes, prefabs,
  // sprites and sounds.
  std::vector<std::filesystem::path> userAssetDirs;
  Screen screen;
  bool headless = true;

  // Where an asset file is, e.g. "sounds/crash.wav", "scenes/level_1.json" or
  // "prefabs/car.json": under the first user folder that has it, else under assetDir when it
  // is there (a hand-made file wins), else under generatedAssetDir.
  std::filesystem::path assetFile(const std::filesystem::path& relative) const;
  // The same for hand-written files only (scenes): the first user folder that has it, else
  // assetDir, never generatedAssetDir.
  std::filesystem::path handWrittenAssetFile(const std::filesystem::path& relative) const;
};

class Engine {
 public:
  // The catalogue (the scene layer's ComponentRegistry) equips the engine with its systems.
  Engine(const KindCatalogue& kinds, EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running on this thread (the one made last on it that is still alive); class-wide
  // managers and static accessors reach it here. A thread runs one engine at a time.
  static Engine* current();

  // -- services -----------------------------------------------------------------------------
  FrameClock& clock() { return clock_; }
  Input& input() { return input_; }
  Screen& screen() { return config_.screen; }
  PreferenceStore& prefs() { return prefs_; }
  const KindCatalogue& kinds() const { return kinds_; }
  // The systems every equipped engine has; each is installed by its own layer (set below).
  SceneManager& scenes() { return *scenes_; }
  PointerSystem& pointers() { return *pointers_; }
  AudioSystem& audio() { return *audio_; }
  RoutineScheduler& routines() { return routines_; }
  ServiceSet& services() { return services_; }
  const EngineConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }
  void addSystem(std::shared_ptr<EngineSystem> system);
  // Called by the layer that installs the system (as a system too) while the engine is equipped.
  void setSceneManager(SceneManager& scenes) { scenes_ = &scenes; }
  void setPointerSystem(PointerSystem& pointers) { pointers_ = &pointers; }
  void setAudioSystem(AudioSystem& audio) { audio_ = &audio; }

  // -- objects ------------------------------------------------------------------------------
  // Creates an active object; its components' awake/onEnable run as they are added.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Destroys the object and its children at the end of the frame (at once outside a frame).
  void destroy(GameObject& object);
  // The first-created object with this name that is active in the hierarchy, or null.
  GameObject* find(std::string_view name) const;
  GameObject* findById(ObjectId id) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every component of kind T (or of a kind derived from T) on objects active in the hierarchy,
  // in the order the components were added. Costs what there is of T, not the scene's size.
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const;
  // The same into `out`, for per-frame systems that keep their buffer.
  template <class T>
  void findAllInto(std::vector<T*>& out, bool includeInactive = false) const;
  std::size_t objectCount() const { return objects_.size(); }
  // Replaces `out` with the watched objects (GameObject::setMovesWatched) whose subtree moved
  // since the last call, each once, in the order they first moved.
  void takeWatchedMoves(std::vector<GameObject*>& out);

  // -- frames -------------------------------------------------------------------------------
  void runFrame(float realDelta);
  bool inFrame() const { return in_frame_; }
  long frameCount() const { return clock_.frameCount(); }
  // Set by a "quit" request (the ESC menu, the input script); the front end stops its loop.
  void requestQuit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }
  // Called at the end of each frame (render), after the scene changes; headless runs leave it
  // unset.
  std::function<void()> onRender;

  // -- used by GameObject and the scene loader ----------------------------------------------
  const ComponentIndex& componentIndex() const { return index_; }
  void indexComponent(Component& component) { index_.add(component); }
  void watchedObjectMoved(GameObject& object) { watched_moves_.push_back(&object); }
  void attachComponent(Component& component);
  void componentEnabledChanged(Component& component);
  void objectActivationChanged(GameObject& object);
  void renamed(GameObject& object, const std::string& oldName);
  // Bumped whenever an object is created, reparented or freed, or gains a component: whoever
  // keeps a flattened view of a tree (the canvas layout) rebuilds it when this moves.
  std::uint64_t hierarchyVersion() const { return hierarchy_version_; }
  void hierarchyChanged() { ++hierarchy_version_; }
  void reparented(GameObject& object, GameObject* oldParent);
  // Destroys every root object that is not kept across scene replacement, at once.
  void destroySceneObjects();
  // While held, activation and new components run no callbacks; release runs them, object by
  // object in creation order, for whatever is active then. Used to build a scene as one piece.
  void holdCallbacks() { holding_callbacks_ = true; }
  void releaseCallbacks();
  // Room for `count` more objects at once (a scene about to be built), so the object table is
  // not grown step by step.
  void reserveObjects(std::size_t count) { objects_.reserve(objects_.size() + count); }
  // Runs the before-first-frame callbacks that are due.
  void runPendingStarts();

 private:
  friend class Component;  // its base update and fixedUpdate leave their lists

  void setLive(Component& c, bool live);
  void listFor(Component& c, bool listed);
  // Takes a component off the update or fixed-update list (the gap is compacted later).
  static void unlist(std::vector<Component*>& list, std::size_t& gaps, int& slot);
  void leaveUpdates(Component& c) { unlist(update_list_, update_gaps_, c.update_slot_); }
  void leaveFixedSteps(Component& c) { unlist(fixed_list_, fixed_gaps_, c.fixed_slot_); }
  void flushDestroyed();
  void flushTearDown();
  void freeObject(GameObject& object, bool parentGoesToo);
  void releaseFreed();
  void addName(GameObject& object);
  void removeName(GameObject& object, const std::string& name);
  // The frame's steps, in the order runFrame takes them.
  void takeInput();
  void runFixedSteps(int steps);
  void runUpdates();
  void resumeRoutines();
  void applySceneChanges();
  void updateDevices();
  void render();
  static void compact(std::vector<Component*>& list, std::size_t& gaps, int Component::*slot);

  const KindCatalogue& kinds_;
  EngineConfig config_;
  FrameClock clock_;
  RoutineScheduler routines_{clock_};
  Input input_;
  PreferenceStore prefs_;
  ServiceSet services_;
  SceneManager* scenes_ = nullptr;
  PointerSystem* pointers_ = nullptr;
  AudioSystem* audio_ = nullptr;
  std::vector<std::shared_ptr<EngineSystem>> systems_;
  std::size_t equipped_systems_ = 0;  // the first ones, installed by KindCatalogue::equip
  // Per hook, the systems that take part in it, in the order they were added.
  std::vector<EngineSystem*> hooked_[EngineSystem::kHookCount];
  std::vector<EngineSystem*>& hooked(EngineSystem::Hook hook);

  ComponentIndex index_;
  std::unordered_map<ObjectId, std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // Looked up by string_view without building a string: find() runs every frame in many components.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // In creation order; null where an object went (compacted now and then).
  struct NamedObjects {
    std::vector<GameObject*> objects;
    std::size_t gone = 0;
  };
  std::unordered_map<std::string, NamedObjects, NameHash, std::equal_to<>> by_name_;
  std::vector<Component*> update_list_;
  std::vector<Component*> fixed_list_;
  std::size_t update_gaps_ = 0;  // slots nulled since the list was last compacted
  std::size_t fixed_gaps_ = 0;
  std::vector<Component*> start_queue_;
  std::vector<ObjectId> destroy_queue_;
  std::vector<GameObject*> watched_moves_;
  // Objects whose callbacks ran during the current flush: released, and taken off the lists of
  // their surviving parents (or the roots) in one pass each, when the outermost flush ends.
  std::vector<std::unique_ptr<GameObject>> freed_;
  std::vector<GameObject*> parents_to_sweep_;
  bool sweep_roots_ = false;
  int flush_depth_ = 0;
  ObjectId next_id_ = 1;
  std::uint64_t hierarchy_version_ = 0;
  bool in_frame_ = false;
  bool holding_callbacks_ = false;
  std::vector<Ref<GameObject>> held_activations_;
  bool quit_requested_ = false;
  Engine* previous_current_ = nullptr;
};

template <class T>
std::vector<T*> Engine::findAll(bool includeInactive) const {
  std::vector<T*> out;
  findAllInto(out, includeInactive);
  return out;
}

template <class T>
void Engine::findAllInto(std::vector<T*>& out, bool includeInactive) const {
  if (includeInactive) return index_.allInto(out, [](const Component&) { return true; });
  index_.allInto(out, [](const Component& c) { return c.gameObject().activeInHierarchy(); });
}
