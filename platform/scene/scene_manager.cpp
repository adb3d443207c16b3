#include "platform/scene/scene_manager.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/engine.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/util/log.hpp"
#include "platform/util/text_file.hpp"

namespace {
// A dot or a slash fails too, so "../menu" is refused before the disk is looked at; prefab names
// go through the same test.
bool validSceneName(std::string_view name) {
  // Scene names come from scene data and the command line: keep them inside assets/scenes/.
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// A file that can't be read comes back as a null plan with one error, so callers treat it just
// like a scene that failed its checks.
ParsedScene parseSceneFile(const std::filesystem::path& file, const std::string& label,
                           const ComponentRegistry& registry, const PrefabReader& prefabs) {
  std::string text, error;
  if (!readTextFile(file, &text, &error)) {
    ParsedScene out;
    out.errors.push_back(label + ": the file " + error);
    return out;
  }
  return parseScene(label, text, registry, prefabs);
}

// Prefab NAME is the file prefabs/NAME.json of the asset folders (the --assets ones first),
// named like a scene so that it stays inside them.
PrefabReader prefabFolderReader(const EngineConfig& config) {
  // Captures the config by value, because a background load runs this reader on its worker thread;
  // label is written only when the text was read.
  return [config](const std::string& name, std::string* label) -> std::optional<std::string> {
    if (!validSceneName(name)) return std::nullopt;
    const std::filesystem::path file =
        config.assetFile(std::filesystem::path("prefabs") / (name + ".json"));
    std::string text, error;
    if (!readTextFile(file, &text, &error)) return std::nullopt;
    *label = file.string();
    return text;
  };
}
}  // namespace

// Destroying a std::thread that is still joinable ends the program, and the worker writes into
// this handle through a plain pointer, so it must finish first.
AsyncSceneLoad::~AsyncSceneLoad() {
  if (worker_.joinable()) worker_.join();
}

float AsyncSceneLoad::progress() const {
  if (done_) return 1.0f;
  // A held-back load reports 0.9 once its file is read and checked, and 1 only once it is
  // active; the loader allows activation at 0.9.
  const bool read = settledOnly_ ? settled_ : parsed_.load();
  // A file read and refused is not ready (the worker wrote the plan before it said so).
  return read && !failed_ && plan_ ? 0.9f : 0.0f;
}

SceneManager::SceneManager(Engine& engine, const ComponentRegistry& registry)
    : engine_(engine), registry_(registry) {}

// Callers may hold handles longer than the manager lives, so dropping async_ alone might leave a
// worker running that still uses the engine's registry.
SceneManager::~SceneManager() {
  for (auto& load : async_)
    if (load->worker_.joinable()) load->worker_.join();
}

PrefabReader SceneManager::prefabs() const {
  return prefabFolderReader(engine_.config());
}

std::filesystem::path SceneManager::scenePath(std::string_view name) const {
  // Scenes are hand-written: the --assets folders, then the game's own; never generated.
  return engine_.config().handWrittenAssetFile(std::filesystem::path("scenes") /
                                               (std::string(name) + ".json"));
}

bool SceneManager::sceneFileExists(std::string_view name) const {
  if (validSceneName(name) && std::filesystem::exists(scenePath(name))) return true;
  Log::error("no scene named \"" + std::string(name) + "\" (looked for " +
             scenePath(name).string() + "); the current scene stays");
  return false;
}

// Each accepted scene overwrites pending_, so of two loads in one frame the later one wins.
bool SceneManager::queueReplacement(ParsedScene parsed, std::string_view name, bool sayRefused) {
  if (!parsed.plan) {
    for (const auto& e : parsed.errors)
      Log::error(e);
    if (sayRefused)
      Log::error("scene \"" + std::string(name) + "\" was refused; the current scene stays");
    return false;
  }
  pending_ = std::move(parsed.plan);
  pending_name_ = std::string(name);
  if (!engine_.inFrame()) applyPending();
  return true;
}

bool SceneManager::loadScene(std::string_view name) {
  if (!sceneFileExists(name)) return false;
  const std::filesystem::path file = scenePath(name);
  return queueReplacement(parseSceneFile(file, file.string(), registry_, prefabs()), name, true);
}

bool SceneManager::loadSceneFile(const std::filesystem::path& file) {
  return queueReplacement(parseSceneFile(file, file.string(), registry_, prefabs()),
                          file.stem().string(), true);
}

bool SceneManager::loadSceneFromText(std::string_view label, std::string_view jsonText) {
  return queueReplacement(parseScene(label, jsonText, registry_, prefabs()), label, false);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->name_ = std::string(name);
  load->settledOnly_ = settledOnly_;
  if (!sceneFileExists(name)) {
    load->failed_ = true;
    load->parsed_ = true;
    return load;
  }
  const std::filesystem::path file = scenePath(name);
  const ComponentRegistry& registry = registry_;
  AsyncSceneLoad* raw = load.get();
  auto read = [raw, file, &registry, reader = prefabs()] {
    ParsedScene parsed = parseSceneFile(file, file.string(), registry, reader);
    {
      std::lock_guard<std::mutex> lock(raw->mutex_);
      raw->plan_ = std::move(parsed.plan);
      raw->errors_ = std::move(parsed.errors);
    }
    raw->parsed_ = true;
  };
  try {
    load->worker_ = std::thread(read);
  } catch (const std::system_error&) {
    read();  // no thread to be had (a browser page has none): the read is done here instead
  }
  async_.push_back(load);
  return load;
}

// A load started after this call stays unsettled until the next call, even if its worker is done
// sooner.
void SceneManager::finishBackgroundReads() {
  settledOnly_ = true;
  for (const auto& load : async_) {
    if (load->worker_.joinable()) load->worker_.join();
    load->settledOnly_ = true;
    load->settled_ = true;
  }
}

void SceneManager::applyPending() {
  if (pending_) {
    // Moved into a local, so a load queued during the build can fill pending_ without disturbing
    // the plan in use.
    std::shared_ptr<ScenePlan> plan = std::move(pending_);
    pending_.reset();
    active_name_ = pending_name_;
    replaceWith(*plan);
  }
  for (std::size_t i = 0; i < async_.size();) {
    AsyncSceneLoad& load = *async_[i];
    // Headless runs take a read only once it has settled at a frame's start, so a load takes the
    // same number of frames however fast the worker thread is.
    if (!load.parsed_ || (settledOnly_ && !load.settled_)) {
      ++i;
      continue;
    }
    if (load.worker_.joinable()) load.worker_.join();
    std::lock_guard<std::mutex> lock(load.mutex_);
    if (!load.plan_) {
      for (const auto& e : load.errors_)
        Log::error(e);
      Log::error("scene \"" + load.name_ + "\" was refused; the current scene stays");
      load.failed_ = true;
      async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The plan stays in the handle, and every later call looks at the flag again.
    if (!load.allowSceneActivation) {
      ++i;
      continue;
    }
    active_name_ = load.name_;
    std::shared_ptr<ScenePlan> plan = std::move(load.plan_);
    load.done_ = true;
    auto keep = async_[i];  // the handle lives on while the scene is replaced
    async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
    replaceWith(*plan);
  }
}

void SceneManager::replaceWith(const ScenePlan& plan) {
  engine_.destroySceneObjects();
  buildScene(plan, engine_);
  engine_.sceneBuilt();
}

std::vector<std::string> SceneManager::checkFile(const std::filesystem::path& file) const {
  return parseSceneFile(file, file.string(), registry_, prefabs()).errors;
}
