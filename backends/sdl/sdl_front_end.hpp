#pragma once
// The game's window and its offscreen twin. Both draw the engine with SceneRenderer after each
// frame (Engine::onRender); the window also feeds SDL's input events to the engine.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/image/picture.hpp"

class Engine;
class WindowInputListener;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // 30 or 60 frames a second, or 0 for the display's rate.
  int frameCap = 60;
  std::string title = "Parking";
};

// Renders the engine's frames in software into memory at the engine's screen size.
class OffscreenView {
 public:
  // False (with the reason) when SDL cannot make a software renderer.
  static std::unique_ptr<OffscreenView> create(Engine& engine, std::string& error);
  ~OffscreenView();
  // The last frame drawn (or a fresh draw when none was).
  RgbaPicture capture();
  // Draws the engine's current state again, as a frame would (the drawing benchmarks).
  void redraw();

 private:
  struct Impl;
  explicit OffscreenView(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class SdlWindow {
 public:
  // Null with the reason when there is no display or no window can be made.
  static std::unique_ptr<SdlWindow> open(Engine& engine, const WindowOptions& options,
                                         std::string& error);
  ~SdlWindow();

  // Runs frames until the player closes the window or the game quits; a positive maxFrames
  // stops after that many. Each frame is a step(), then the wait its pace asks for.
  void run(long maxFrames = -1);
  // One frame: the input handed over, the game's frame, the drawing; no waiting (a browser
  // calls it at its own pace). False, running no frame, once the window was closed or the game
  // quit.
  bool step();
  // Handles the pending SDL events; false once the window was closed.
  bool pumpEvents();
  RgbaPicture capture();
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);
  bool acceleratedRenderer() const;
  // The renderer SDL picked ("opengl", "software"...).
  std::string rendererName() const;
  // Draws and presents the engine's current state again, changed or not (the benchmarks).
  void redraw();
  // 30 or 60 frames a second, or 0 for the display's rate; at rest the window drops to
  // FramePacer::kIdleRate whatever the cap.
  void setFrameCap(int framesPerSecond);
  void setFullscreen(bool fullscreen);
  // Shows or hides the window (a hidden window runs its frames at the idle rate, undrawn).
  void setVisible(bool visible);
  // Every frame advances the game by `seconds` and, when `paced`, the window paces itself to it,
  // never idling (recordings and replays: the same frames give the same run); 0 goes back to
  // the clock.
  void setFixedFrameDelta(float seconds, bool paced = true);
  // Runs after the frame's input was handed over and just before the frame itself.
  void setBeforeFrame(std::function<void()> hook);
  // Called with each screenshot F12 saved (a browser offers it as a download).
  void setScreenshotSaved(std::function<void(const std::filesystem::path&)> hook);
  // Told of the player's input as it is handed to the engine (null: nobody).
  void setInputListener(WindowInputListener* listener);
  // Whether the player's pointer, key and gamepad input reaches the game (a replay plays its
  // own); closing the window and F12 always work.
  void setPlayerInput(bool on);
  // Frames drawn to the screen so far (a hidden or minimised window draws none).
  long framesPresented() const;
  bool idle() const;

 private:
  struct Impl;
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
