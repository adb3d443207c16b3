/*
 * Gives an engine two SDL outputs: a software renderer drawing into a memory surface, and a window
 * with input, frame pacing and screenshots. Both hook a draw function to the engine's onRender and
 * unhook it when destroyed, so neither may outlive the engine. In the window, run() repeats
 * step(), which handles events, calls the before-frame hook and runs one engine frame; present()
 * then decides whether that frame needs drawing. The frame signature and the input flag left
 * behind by a step tell run() how long to wait before the next one.
 */
#include "backends/sdl/sdl_front_end.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "backends/picture/picture_io.hpp"
#include "backends/sdl/frame_pacer.hpp"
#include "backends/sdl/pictures_folder.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "backends/sdl/sdl_include.hpp"
#include "backends/sdl/sdl_input.hpp"
#include "backends/sdl/texture_cache.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/frame_signature.hpp"
#include "platform/ui/toast.hpp"
#include "platform/util/log.hpp"

namespace {

// Reads the renderer's current target, whichever that is, as tightly packed RGBA bytes. Any
// failure gives a picture with empty pixels, which is what callers test for.
RgbaPicture readTarget(SDL_Renderer* renderer) {
  RgbaPicture p;
  if (SDL_GetRendererOutputSize(renderer, &p.width, &p.height) != 0) return p;
  // The cast comes first so that the whole product is computed in size_t: 1920 × 1080 × 4 is
  // 8,294,400 bytes.
  p.pixels.resize(static_cast<std::size_t>(p.width) * p.height * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.pixels.data(),
                           p.width * 4) != 0) {
    Log::error(std::string("SDL: cannot read the frame back: ") + SDL_GetError());
    p = {};
  }
  return p;
}

// Events that play the game, as against those about the window itself.
bool isPlayerInput(Uint32 type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      return false;
  }
}

// A variable that is set but empty counts as not set.
bool nonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

// -- offscreen ----------------------------------------------------------------------------------

struct OffscreenView::Impl {
  Engine& engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
  // Set by the first draw; until then the surface holds no frame that capture() could return.
  bool drawn = false;

  explicit Impl(Engine& e) : engine(e) {}
  ~Impl() {
    // The hook holds a raw pointer to this object, so it goes first. The scene's textures belong
    // to the renderer and the renderer draws into the surface, hence the order of the rest.
    engine.onRender = nullptr;
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void draw() {
    scene->render();
    drawn = true;
  }
};

OffscreenView::OffscreenView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OffscreenView::~OffscreenView() = default;

std::unique_ptr<OffscreenView> OffscreenView::create(Engine& engine, std::string& error) {
  auto impl = std::make_unique<Impl>(engine);
  const Screen& s = engine.screen();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, kTextureFormat);
  if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  // Also catches a failed surface, since the renderer is then never created. Returning destroys
  // the Impl, which frees whatever was made.
  if (!impl->renderer) {
    error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
    return nullptr;
  }
  impl->scene = std::make_unique<SceneRenderer>(impl->renderer, engine);
  // The Impl stays at the same heap address when its unique_ptr is moved into the view, so the
  // pointer in the hook remains good.
  Impl* raw = impl.get();
  engine.onRender = [raw] { raw->draw(); };
  return std::unique_ptr<OffscreenView>(new OffscreenView(std::move(impl)));
}

// Before anything was drawn, this lays out the canvases and draws by itself. Later calls only read
// the last drawing back, so changes made since then show up only after another frame or redraw().
RgbaPicture OffscreenView::capture() {
  if (!impl_->drawn) {
    updateCanvasLayouts(impl_->engine);
    impl_->draw();
  }
  return readTarget(impl_->renderer);
}

// Draws the scene as it stands, without running a frame or updating the canvas layouts.
void OffscreenView::redraw() {
  impl_->draw();
}

// -- window -------------------------------------------------------------------------------------

struct SdlWindow::Impl {
  Engine& engine;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<SdlInput> input;
  bool vsync = false;
  bool accelerated = false;
  bool closed = false;
  bool inputSeen = false;  // since the last frame
  long presented = 0;
  // Updated by present() even when nothing is drawn, so it can differ from the signature of the
  // frame on screen.
  std::uint64_t signature = 0;       // of the last frame run
  std::uint64_t shownSignature = 0;  // of the frame on screen
  bool hasShown = false;
  bool redraw = false;  // the window was exposed, resized or changed display
  bool drewThisFrame = false;
  FramePacer pacer;
  // Seconds given to the engine for each frame; 0 means the measured time is used.
  float fixedDelta = 0.0f;
  // Matters only with a fixed delta: whether run() also waits that long in real time.
  bool pacedFixed = true;
  std::function<void()> beforeFrame;
  std::function<void(const std::filesystem::path&)> screenshotSaved;
  bool playerInput = true;
  std::chrono::steady_clock::time_point lastStep;  // when the last frame began
  bool stepped = false;

  explicit Impl(Engine& e) : engine(e) {}
  ~Impl() {
    engine.onRender = nullptr;
    // The scene frees its textures while their renderer still exists, and the renderer goes before
    // its window. SDL's subsystems are let go last, matching the one SDL_InitSubSystem in open().
    input.reset();
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    // The last user shuts SDL down, which also lets go of its D-Bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // Render pixels per window point (above 1 on high-DPI screens).
  float pointScale() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    // A window 1280 points wide with 2560 render pixels gives 2. The guard avoids dividing by zero
    // and falls back to 1.
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  }

  // Copies the renderer's size in pixels, not window points, to the engine's screen. The dpi keeps
  // its earlier value when the display cannot tell it.
  void syncScreen() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    Screen& s = engine.screen();
    s.width = pw;
    s.height = ph;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
      s.dpi = ddpi;
  }

  bool hidden() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
  }

  // Nobody sees a hidden or minimised window: it draws nothing. A frame that looks like the one
  // on screen is not drawn again either, unless the window asked for a redraw.
  void present() {
    // Computed before the early returns because run() passes it to the pacer for undrawn frames
    // too.
    signature = frameSignature(engine);
    drewThisFrame = false;
    // A pending redraw stays set here, so it is carried out once the window can be seen again.
    if (hidden()) return;
    // With signatures 7, 7, 9 and no redraw asked for, the first and third frames are drawn and
    // the second is skipped, leaving `presented` at 2.
    if (hasShown && signature == shownSignature && !redraw) return;
    scene->render();
    SDL_RenderPresent(renderer);
    shownSignature = signature;
    hasShown = true;
    redraw = false;
    drewThisFrame = true;
    ++presented;
  }

  void syncDisplayRate() {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0) pacer.setDisplayRate(mode.refresh_rate);
  }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(Engine& engine, const WindowOptions& options,
                                           std::string& error) {
  // Touches are pointers of their own; SDL should not also turn them into mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without a display server SDL would fall back to its invisible offscreen driver; a window
  // nobody can see is no use, so say there is no display unless a driver was asked for.
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  const bool chosen = wanted && *wanted;
  if (!chosen && !nonEmptyEnv("DISPLAY") && !nonEmptyEnv("WAYLAND_DISPLAY")) {
    error = "DISPLAY and WAYLAND_DISPLAY are not set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!chosen && (driver == "offscreen" || driver == "dummy")) {
    // No Impl exists yet to undo the initialisation, so it is done by hand. From the next step on,
    // every failing return leaves that to the Impl's destructor.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    error = "SDL could only offer its \"" + driver + "\" driver";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(engine);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  impl->accelerated = impl->renderer != nullptr;
  // The software fallback is created without the vsync flag; `accelerated` has already recorded
  // that the first attempt failed.
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl->renderer, &info);
  // Taken from the renderer itself rather than from the options, since a request for vsync may not
  // be granted. run() relies on this to decide whether it must wait by itself.
  impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::info(std::string("Video: ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
            (impl->vsync ? ", vsync" : ""));
  // The window may get another size than the options asked for, and high-DPI pixels differ from
  // points, so the engine is told the real size before its first frame.
  impl->syncScreen();
  impl->syncDisplayRate();
  impl->pacer.setCap(options.frameCap);
  impl->scene = std::make_unique<SceneRenderer>(impl->renderer, engine);
  impl->input = std::make_unique<SdlInput>(engine);
  Impl* raw = impl.get();
  engine.onRender = [raw] { raw->present(); };
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

bool SdlWindow::acceleratedRenderer() const {
  return impl_->accelerated;
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(impl_->renderer, &info) == 0 ? info.name : "";
}

// Forces a drawing even when the signature is unchanged. A hidden window still draws nothing and
// keeps the request for later.
void SdlWindow::redraw() {
  impl_->redraw = true;
  impl_->present();
}

// Empties SDL's event queue and returns false once the window was asked to close. Quit, window
// changes and F12 are dealt with before the player-input filter, so they work while player input
// is off.
bool SdlWindow::pumpEvents() {
  SDL_Event e;
  const float scale = impl_->pointScale();
  while (SDL_PollEvent(&e)) {
    // Counts every event, including window events, and not just those of the player.
    impl_->inputSeen = true;
    if (e.type == SDL_QUIT) impl_->closed = true;
    if (e.type == SDL_WINDOWEVENT) {
      impl_->redraw = true;
      if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) impl_->syncDisplayRate();
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      impl_->syncScreen();
    // Key repeats are ignored, so holding F12 saves one picture.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && e.key.repeat == 0) {
      std::string error;
      const auto file = newScreenshotFile(userPicturesFolder(), error);
      // Said on screen as well: a player pressing F12 has no log to look at.
      if (!file.empty() && saveScreenshot(file, error)) {
        showToast(impl_->engine, "Screenshot saved to " + file.string());
        if (impl_->screenshotSaved) impl_->screenshotSaved(file);
      } else {
        Log::error("Screenshot: " + error);
        showToast(impl_->engine, "Screenshot not saved: " + error);
      }
      // The F12 press ends here and never reaches the input handler.
      continue;
    }
    if (!impl_->playerInput && isPlayerInput(e.type)) continue;
    impl_->input->handle(e, scale);
  }
  impl_->input->syncTextInput();
  return !impl_->closed;
}

// Runs one frame and returns false when the loop should end. It does not wait; pacing is up to
// run() or whoever calls this.
bool SdlWindow::step() {
  using Clock = std::chrono::steady_clock;
  Impl& w = *impl_;
  w.inputSeen = false;
  if (!pumpEvents() || w.engine.quitRequested()) return false;
  if (w.beforeFrame) w.beforeFrame();
  // Asked again because the hook may itself have requested the quit, and then no further frame
  // should run.
  if (w.engine.quitRequested()) return false;
  const auto now = Clock::now();
  // The time between the starts of two frames: starts at 10.000 s and 10.016 s give 0.016. The
  // very first step has nothing to measure from and gets 0.
  const float measured = w.stepped ? std::chrono::duration<float>(now - w.lastStep).count() : 0.0f;
  w.lastStep = now;
  w.stepped = true;
  w.engine.runFrame(w.fixedDelta > 0.0f ? w.fixedDelta : measured);
  return true;
}

// A negative maxFrames runs until step() returns false; 0 runs no frame at all.
void SdlWindow::run(long maxFrames) {
  using Clock = std::chrono::steady_clock;
  // Restarts the clock so that time spent before this call does not land in the first frame's
  // delta.
  impl_->lastStep = Clock::now();
  impl_->stepped = true;
  for (long n = 0; maxFrames < 0 || n < maxFrames; ++n) {
    if (!step()) break;
    // Waits are counted from the start of the frame, so its own work is part of the period. With a
    // fixed delta of 0.02 s and 5 ms of work, about 15 ms are left to wait.
    const auto now = impl_->lastStep;
    const float fixed = impl_->fixedDelta;
    if (fixed > 0.0f) {
      if (!impl_->pacedFixed) continue;
      const auto next =
          now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fixed));
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
      if (left.count() > 0) SDL_Delay(static_cast<Uint32>(left.count()));
      continue;
    }
    FramePacer& pacer = impl_->pacer;
    // Comes before the idle() and framePeriod() calls below, so that they take account of the
    // frame just run.
    pacer.frameShown(impl_->signature, impl_->inputSeen);
    // A frame that was skipped or hidden never reached SDL_RenderPresent, so vsync did not hold it
    // back. Only drawn frames may rely on it; the others need the wait below or the loop would
    // spin.
    const bool hidden = impl_->hidden();
    // At the display's rate vsync paces the frames it draws by itself.
    if (!pacer.idle() && impl_->drewThisFrame && pacer.cap() <= 0 && impl_->vsync) continue;
    const double period = hidden ? 1.0 / FramePacer::kIdleRate : pacer.framePeriod();
    const auto next =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    // A frame that used up its period goes on without waiting. In the event wait below, the null
    // pointer leaves the event in the queue for the next pumpEvents().
    if (left.count() <= 0) continue;
    // At rest, any input ends the wait at once; capped frames keep their pace.
    if (pacer.idle() || hidden)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count()));
    else
      SDL_Delay(static_cast<Uint32>(left.count()));
  }
}

void SdlWindow::setFrameCap(int framesPerSecond) {
  impl_->pacer.setCap(framesPerSecond);
}

void SdlWindow::setFullscreen(bool fullscreen) {
  // SDL's desktop fullscreen flag is made of several bits, one of them shared with plain
  // fullscreen, so the masked value is compared with the whole flag and not just with zero.
  const bool now = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                   SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (now == fullscreen) return;
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::error(std::string("SDL: cannot change to ") + (fullscreen ? "fullscreen" : "a window") +
               ": " + SDL_GetError());
  // Brings the engine's screen size up to date at once instead of at the next size event.
  impl_->syncScreen();
}

void SdlWindow::setVisible(bool visible) {
  if (visible)
    SDL_ShowWindow(impl_->window);
  else
    SDL_HideWindow(impl_->window);
}

void SdlWindow::setFixedFrameDelta(float seconds, bool paced) {
  // Zero or a negative value goes back to measured time.
  impl_->fixedDelta = seconds > 0.0f ? seconds : 0.0f;
  impl_->pacedFixed = paced;
}

void SdlWindow::setBeforeFrame(std::function<void()> hook) {
  impl_->beforeFrame = std::move(hook);
}

void SdlWindow::setScreenshotSaved(std::function<void(const std::filesystem::path&)> hook) {
  impl_->screenshotSaved = std::move(hook);
}

void SdlWindow::setInputListener(WindowInputListener* listener) {
  impl_->input->setListener(listener);
}

void SdlWindow::setPlayerInput(bool on) {
  impl_->playerInput = on;
}

// Counts the frames present() put on screen; skipped frames and the extra drawing for a screenshot
// are not included.
long SdlWindow::framesPresented() const {
  return impl_->presented;
}

bool SdlWindow::idle() const {
  return impl_->pacer.idle();
}

// Reads whichever target is set at the moment, which is how saveScreenshot() gets the pixels of
// its own texture.
RgbaPicture SdlWindow::capture() {
  return readTarget(impl_->renderer);
}

bool SdlWindow::saveScreenshot(const std::filesystem::path& file, std::string& error) {
  // The frame is drawn again into a texture of its own and read from there: the back buffer
  // is undefined after a present, and reading the window's pixels left SDL's OpenGL renderer
  // placing the frames after the next resize by the old height (the menu 120 px low).
  SDL_Renderer* renderer = impl_->renderer;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  // Stays null when render targets are not supported or the texture cannot be made; the frame is
  // then drawn to and read from the window's own target.
  SDL_Texture* target =
      SDL_RenderTargetSupported(renderer)
          ? SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h)
          : nullptr;
  if (target) SDL_SetRenderTarget(renderer, target);
  impl_->scene->render();
  const RgbaPicture p = capture();
  if (target) {
    // The window must be the target again before the texture goes, so that later frames are drawn
    // to it.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
  }
  // Makes the next present() draw even if the signature is unchanged, since the rendering above
  // may have touched the window's back buffer.
  impl_->redraw = true;
  // The comma expression sets the error and returns false; SDL's own reason for a failed read was
  // logged by readTarget().
  if (p.pixels.empty()) return error = "no picture to save", false;
  return writePngFile(file, p, error);
}
