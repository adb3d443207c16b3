/*
 * Hooks a recorder or a script player into a window's run. WindowScript::start fixes the frame
 * delta and picks the mode; each mode installs a before-frame callback that does its own work and
 * then finishes background scene reads. The callbacks hold raw pointers into the returned object,
 * so it must live as long as the window can still run frames. finish comes after the last frame
 * and, for a recording, ends the script file.
 */
#include "app/scripts/window_script.hpp"

#include "app/runners/window_runner.hpp"
#include "app/scripts/input_recorder.hpp"
#include "app/scripts/input_script.hpp"
#include "app/scripts/script_player.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"

namespace {

// A scene read in the background is taken on the same frame as in a headless run.
void settleLoads(Engine& engine) {
  engine.scenes().finishBackgroundReads();
}

class Recording : public WindowScript {
 public:
  explicit Recording(std::unique_ptr<InputRecorder> recorder) : recorder_(std::move(recorder)) {}
  bool finish() override { return recorder_->finish(); }
  InputRecorder& recorder() { return *recorder_; }

 private:
  std::unique_ptr<InputRecorder> recorder_;
};

class Replay : public WindowScript {
 public:
  Replay(Engine& engine, ParsedScript script, std::string label)
      : player_(engine, std::move(script), std::move(label)) {}
  bool finish() override { return true; }
  ScriptPlayer& player() { return player_; }

 private:
  ScriptPlayer player_;
};

std::unique_ptr<WindowScript> startRecording(Engine& engine, SdlWindow& window,
                                             const WindowRunOptions& options) {
  RecordingSetup setup;
  setup.scene = options.scene;
  setup.dt = options.dt;
  setup.seed = options.seed;
  setup.width = engine.screen().width;
  setup.height = engine.screen().height;
  setup.dpi = engine.screen().dpi;
  if (!options.runtime.memoryStore) setup.store = options.runtime.storeFile;
  std::string error;
  auto recorder = InputRecorder::open(engine, *options.record, setup, &error);
  if (!recorder) {
    Log::error("--record " + options.record->string() + ": " + error);
    return nullptr;
  }
  auto recording = std::make_unique<Recording>(std::move(recorder));
  // The recorder is on the heap and owned by recording, so this pointer stays good when recording
  // is returned.
  InputRecorder* raw = &recording->recorder();
  window.setInputListener(raw);
  window.setBeforeFrame([raw, &engine] {
    raw->beforeFrame();
    settleLoads(engine);
  });
  return recording;
}

std::unique_ptr<WindowScript> startReplay(Engine& engine, SdlWindow& window,
                                          const WindowRunOptions& options) {
  const std::string label = options.replay->string();
  // Read before the player's input is switched off, so a bad script leaves that setting as it was.
  std::optional<ParsedScript> script = readInputScript(*options.replay);
  if (!script) return nullptr;
  auto replay = std::make_unique<Replay>(engine, std::move(*script), label);
  ScriptPlayer* player = &replay->player();
  window.setPlayerInput(false);
  // Once the script has played out, the player takes over from where it ended.
  window.setBeforeFrame([player, &engine, &window] {
    player->beforeFrame();
    // Already true on the frame that applies the last event, so input comes back before that frame
    // runs; a script without events hands over at the first frame.
    if (player->finished()) window.setPlayerInput(true);
    settleLoads(engine);
  });
  return replay;
}

}  // namespace

std::unique_ptr<WindowScript> WindowScript::start(Engine& engine, SdlWindow& window,
                                                  const WindowRunOptions& options) {
  window.setFixedFrameDelta(options.dt);
  // A recording wins when both are asked for. Otherwise options.replay must be set, as startReplay
  // dereferences it untested.
  if (options.record) return startRecording(engine, window, options);
  return startReplay(engine, window, options);
}
