#pragma once
// Putting the game together: the registry of every component kind and the backends an engine
// runs with (store, physics, audio, ads). The game binary, the tests and the benchmarks share it.
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/scene/registry.hpp"  // an engine is made from the registry (a KindCatalogue)

class Engine;

// Every kind the scene data may name: the platform's built-ins and the game's components.
const ComponentRegistry& gameRegistry();

struct RuntimeOptions {
  // The store file; unset means the user's data directory. Ignored when memoryStore is set.
  std::optional<std::filesystem::path> storeFile;
  bool memoryStore = false;  // tests that need no file
  bool adsDisabled = false;
  // --assets folders, searched first for scenes, prefabs, sprites and sounds.
  std::vector<std::filesystem::path> assetDirs;
  // Every address opened in the browser is appended here as a line (--open-log).
  std::optional<std::filesystem::path> openLog;
};

// Steps 2D physics on Box2D within the engine's fixed steps (part of installRuntime).
void installPhysics(Engine& engine);

// Gives the engine a sound device when there is one (windowed runs; headless runs stay silent).
// Part of the front-end code (app/front_end/front_end.hpp).
void installAudioDevice(Engine& engine);

// HTTP downloads on libcurl with pictures decoded by SDL2_image (part of installRuntime). The
// network code is loaded with the first request (app/front_end/front_end.hpp).
void installHttp(Engine& engine);

// Installs the backends on a fresh engine.
void installRuntime(Engine& engine, const RuntimeOptions& options);
