#pragma once
// The parts of a run that need the window, sound and network libraries (SDL2, SDL2_ttf,
// SDL2_image, OpenAL, libcurl): the game window, offscreen drawing and the HTTP transport.
//
// The game binary does not link those libraries. It keeps this code in a module of its own,
// libparking_front_end.so beside the binary, and loads it on first use (a window run, a
// headless --screenshot, the first download), so a headless run starts without mapping and
// relocating some hundred shared libraries it never calls. The module takes the engine, the
// platform and the game from the binary, which exports them. The tests and benchmarks link
// the same code in directly.
#include <filesystem>
#include <string>

#include "backends/curl/curl_http.hpp"

class Engine;
struct WindowRunOptions;

// What the module hands the binary. Module and binary are built from the same sources in one
// build, so a table of C++ functions is enough; the version only catches a stale module file.
struct FrontEndEntries {
  int version;
  int (*runWindow)(const WindowRunOptions& options);
  // Draws the engine's current frame offscreen into a PNG file.
  bool (*saveOffscreenShot)(Engine& engine, const std::filesystem::path& file, std::string& error);
  // The network transport with its frame system, for a headless run or a window.
  CurlHttp (*makeHttp)(bool headless);
};

inline constexpr int kFrontEndVersion = 2;
inline constexpr const char* kFrontEndFile = "libparking_front_end.so";
inline constexpr const char* kFrontEndEntryPoint = "parking_front_end_entries";

// The front end this process runs with: linked in, or loaded from the module on the first
// call. Null (after one error line saying why) when the module cannot be loaded.
const FrontEndEntries* frontEnd();

// The entries of the code linked into this program (the module's own, or the tests').
const FrontEndEntries& linkedFrontEnd();

// Draws the engine's current frame offscreen into a PNG file; false with the reason.
bool saveOffscreenShot(Engine& engine, const std::filesystem::path& file, std::string& error);
