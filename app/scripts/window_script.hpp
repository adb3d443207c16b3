#pragma once
// A window run that records the player's input into an input script (--record) or plays one
// back for a designer to watch (--replay). Either way every frame advances the game by the same
// fixed delta and the run starts from a fixed seed, so a recording replays exactly, headless or
// in the window.
#include <memory>
#include <string>

class Engine;
class SdlWindow;
struct WindowRunOptions;

class WindowScript {
 public:
  virtual ~WindowScript() = default;
  // Sets the window up for the run; null (after a message) when the file cannot be read or
  // written. Call before the first frame.
  static std::unique_ptr<WindowScript> start(Engine& engine, SdlWindow& window,
                                             const WindowRunOptions& options);
  // After the last frame: false (after a message) when the recording could not be written.
  virtual bool finish() = 0;
};
