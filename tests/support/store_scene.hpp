#pragma once
// An engine with every game kind whose preference store is a real SQLite file in a fresh
// temporary folder, and a second connection to that file for reading back what was stored.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/runners/runtime.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/preference_store.hpp"

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "parking-records-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a store file holds under `key`, read through a fresh connection; nullopt when nothing.
inline std::optional<PreferenceValue> storedIn(const std::filesystem::path& file,
                                               const std::string& key) {
  return openSqlitePreferenceBackend(file)->read(key);
}

struct StoreScene {
  explicit StoreScene(bool withPhysics = false) {
    engine = std::make_unique<Engine>(gameRegistry());
    engine->prefs().setBackend(openSqlitePreferenceBackend(file()));
    if (withPhysics) installPhysics(*engine);
  }
  std::filesystem::path file() const { return folder.path() / "store.sqlite"; }
  PreferenceStore& prefs() { return engine->prefs(); }
  std::optional<PreferenceValue> stored(const std::string& key) const {
    return storedIn(file(), key);
  }
  void frames(int count, float delta) {
    for (int i = 0; i < count; ++i)
      engine->runFrame(delta);
  }

  TempFolder folder;
  std::unique_ptr<Engine> engine;
};
