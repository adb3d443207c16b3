#pragma once
// Writes the player's window input as an input script the headless runner and --replay play
// back: each pointer, key and stick event on the frame it reached the game, in the engine's own
// numbers (float coordinates written so that they read back exactly), a header saying how the
// run was made and, at the end, a quit on the frame after the last one and the command that
// replays it headless.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/window_input_listener.hpp"

class Engine;

// How the recorded run was made: what a replay must use to match it frame for frame.
struct RecordingSetup {
  std::string scene;
  float dt = 1.0f / 60.0f;
  std::uint64_t seed = 0;
  int width = 0, height = 0;  // the game's screen in pixels
  float dpi = 0.0f;
  std::optional<std::filesystem::path> store;  // unset: a fresh store in memory
};

class InputRecorder : public WindowInputListener {
 public:
  // Null (with the reason) when FILE cannot be written.
  static std::unique_ptr<InputRecorder> open(Engine& engine, const std::filesystem::path& file,
                                             const RecordingSetup& setup, std::string* error);

  void pointer(int id, PointerPhase phase, float x, float y) override;
  void key(std::string_view name, bool down) override;
  void axis(std::string_view name, std::optional<float> value) override;

  // Before each frame: flushes what came in, and says once when the screen changed size (a
  // replay at the recorded size differs from there on).
  void beforeFrame();
  // Ends the script after the last frame run. False (with a message) when the file failed.
  bool finish();

 private:
  InputRecorder(Engine& engine, std::filesystem::path file, RecordingSetup setup);
  void line(const std::string& text);

  Engine& engine_;
  std::filesystem::path file_;
  RecordingSetup setup_;
  std::ofstream out_;
  bool size_warned_ = false;
};
