// The game window under a real X server: frames and a screenshot, touch fingers as separate
// pointers, keys on the axes. Starts its own Xvfb when no display is set.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/runners/runtime.hpp"
#include "app/runners/window_options.hpp"
#include "backends/picture/picture_io.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "backends/sdl/sdl_include.hpp"
#include "game/options/game_options.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_system.hpp"

namespace fs = std::filesystem;

namespace {

// An X server for this test process: the one in DISPLAY, or an Xvfb started here.
class XServer {
 public:
  static XServer& get() {
    static XServer server;
    return server;
  }
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  ~XServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

 private:
  XServer() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      ready_ = true;
      return;
    }
    const fs::path xvfb = "/usr/bin/Xvfb";
    if (!fs::exists(xvfb)) {
      why_ = "no DISPLAY and no Xvfb (install the xvfb package)";
      return;
    }
    // Display numbers from the process id, so parallel test processes do not meet.
    for (int attempt = 0; attempt < 20 && !ready_; ++attempt) {
      const int n = 100 + static_cast<int>((::getpid() + attempt * 7919) % 800);
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      ready_ = start(xvfb, n);
    }
    if (!ready_) why_ = "Xvfb did not start";
  }

  bool start(const fs::path& xvfb, int n) {
    const std::string display = ":" + std::to_string(n);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
              "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid_ < 0) return false;
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it gave up (display taken)
        pid_ = -1;
        return false;
      }
      if (fs::exists(socket)) {
        ::setenv("DISPLAY", display.c_str(), 1);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return false;
  }

  pid_t pid_ = -1;
  bool ready_ = false;
  std::string why_;
};

struct WindowTest : ::testing::Test {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlWindow> window;

  void SetUp() override {
    if (!XServer::get().ready()) GTEST_SKIP() << XServer::get().why();
  }
  void TearDown() override {
    window.reset();
    engine.reset();
  }
  void open(int width, int height) {
    EngineConfig config;
    config.headless = false;
    config.screen = {width, height, 96.0f};
    engine = std::make_unique<Engine>(gameRegistry(), config);
    RuntimeOptions runtime;
    runtime.memoryStore = true;
    installRuntime(*engine, runtime);
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    std::string error;
    window = SdlWindow::open(*engine, options, error);
    ASSERT_TRUE(window) << error;
  }
  void step() {
    window->pumpEvents();
    engine->runFrame(1.0f / 60.0f);
  }
  static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    SDL_PushEvent(&e);
  }
  static void key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowTest, RunsTheDemoAndSavesAScreenshot) {
  open(1280, 720);
  ASSERT_TRUE(engine->scenes().loadScene("demo"));
  window->run(5);
  EXPECT_EQ(engine->frameCount(), 5);
  const fs::path file =
      fs::temp_directory_path() / ("window-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(window->saveScreenshot(file, error)) << error;
  RgbaPicture shot;
  ASSERT_TRUE(readPictureFile(file, shot, error)) << error;
  fs::remove(file);
  EXPECT_EQ(shot.width, engine->screen().width);
  EXPECT_EQ(shot.height, engine->screen().height);
  // The panel's title is white text on the dark panel near the top-left corner.
  int white = 0;
  for (int y = 40; y < 80; ++y)
    for (int x = 100; x < 380; ++x) {
      const std::uint8_t* p = &shot.pixels[static_cast<std::size_t>(y * shot.width + x) * 4];
      white += p[0] > 230 && p[1] > 230 && p[2] > 230;
    }
  EXPECT_GT(white, 200);
}

// The game binary runs its window from the front-end module it loads: a whole run to a shot.
TEST_F(WindowTest, TheGameBinaryOpensItsWindowAndSavesTheLastFrame) {
  const fs::path dir = fs::temp_directory_path() / ("window-run-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path shot = dir / "last.png";
  const std::string command = std::string(PARKING_BINARY) + " --scene demo --frames 3 --no-vsync" +
                              " --size 640x360 --store " + (dir / "store.db").string() +
                              " --screenshot " + shot.string() + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  RgbaPicture picture;
  std::string error;
  EXPECT_TRUE(readPictureFile(shot, picture, error)) << error;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 360);
  fs::remove_all(dir);
}

TEST_F(WindowTest, F12SavesACompressedScreenshotInThePicturesFolder) {
  open(320, 240);
  const fs::path dir = fs::temp_directory_path() / ("f12-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path pictures = dir / "Pictures" / "new";  // made when the first shot is taken
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  step();
  key(SDL_KEYDOWN, SDLK_F12);
  step();
  key(SDL_KEYUP, SDLK_F12);
  key(SDL_KEYDOWN, SDLK_F12);  // a second shot in the same second gets its own name
  step();
  ::unsetenv("XDG_PICTURES_DIR");
  int shots = 0;
  for (const auto& entry : fs::directory_iterator(pictures)) {
    RgbaPicture p;
    std::string error;
    EXPECT_TRUE(readPictureFile(entry.path(), p, error)) << error;
    EXPECT_EQ(p.width, engine->screen().width);
    EXPECT_EQ(entry.path().filename().string().rfind("screenshot-", 0), 0u);
    EXPECT_LT(fs::file_size(entry.path()), p.pixels.size() / 4) << "not compressed";
    ++shots;
  }
  EXPECT_EQ(shots, 2);
  fs::remove_all(dir);
}

TEST_F(WindowTest, TwoFingersHoldTwoButtonsAtOnce) {
  open(400, 200);
  ASSERT_TRUE(engine->scenes().loadSceneFromText("touch", R"({"objects":[
    {"name":"Canvas","components":[{"kind":"RectTransform"},
     {"kind":"Canvas","referenceResolution":[400,200]}],"children":[
      {"name":"steer","transform":{"position":[100,100]},"components":[
        {"kind":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[180,180]},
        {"kind":"Image"},{"kind":"Button"}]},
      {"name":"pedal","transform":{"position":[300,100]},"components":[
        {"kind":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[180,180]},
        {"kind":"Image"},{"kind":"Button"}]}]}]})"));
  auto* steer = engine->find("steer")->getComponent<Button>();
  auto* pedal = engine->find("pedal")->getComponent<Button>();
  step();
  finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f);
  step();
  EXPECT_TRUE(steer->pressed());
  EXPECT_TRUE(pedal->pressed());
  EXPECT_TRUE(engine->pointers().isDown(1));
  EXPECT_TRUE(engine->pointers().isDown(2));

  finger(SDL_FINGERMOTION, 11, 0.3f, 0.55f);  // the steering thumb moves
  finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f);   // a finger that never went down here is ignored
  finger(SDL_FINGERUP, 11, 0.3f, 0.55f);
  step();
  EXPECT_FALSE(steer->pressed());
  EXPECT_TRUE(pedal->pressed()) << "the other finger still holds the pedal";
  EXPECT_FALSE(engine->pointers().isDown(1));

  // A new finger takes the free id again.
  finger(SDL_FINGERDOWN, 12, 0.25f, 0.5f);
  step();
  EXPECT_TRUE(engine->pointers().isDown(1));
  EXPECT_TRUE(steer->pressed());
}

TEST_F(WindowTest, KeysDriveTheAxesAndNameTheKeys) {
  open(320, 240);
  key(SDL_KEYDOWN, SDLK_RIGHT);
  key(SDL_KEYDOWN, SDLK_w);
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  step();
  EXPECT_TRUE(engine->input().key("escape"));
  for (int i = 0; i < 30; ++i)
    step();
  EXPECT_FLOAT_EQ(engine->input().getAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(engine->input().getAxis("Vertical"), 1.0f);
  key(SDL_KEYUP, SDLK_RIGHT);
  key(SDL_KEYDOWN, SDLK_a);
  step();
  EXPECT_LT(engine->input().getAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(engine->input().key("a"));
  EXPECT_FALSE(engine->input().key("right"));
}

TEST_F(WindowTest, TypedTextGoesToTheFocusedInputField) {
  open(400, 200);
  ASSERT_TRUE(engine->scenes().loadSceneFromText("typing", R"({"objects":[
    {"name":"Canvas","components":[{"kind":"RectTransform"},
     {"kind":"Canvas","referenceResolution":[400,200]}],"children":[
      {"name":"name","components":[{"kind":"RectTransform","sizeDelta":[300,60]},
        {"kind":"Image"},{"kind":"InputField","placeholder":"Your name"}]}]}]})"));
  auto* field = engine->find("name")->getComponent<InputField>();
  step();
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Ann");
  SDL_PushEvent(&typed);  // before any press: nobody has the keyboard
  step();
  EXPECT_EQ(field->text, "");
  engine->pointers().pressAt({200, 100}, 1);
  step();
  ASSERT_TRUE(field->focused());
  SDL_PushEvent(&typed);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  step();
  EXPECT_EQ(field->text, "An");
  key(SDL_KEYDOWN, SDLK_RETURN);
  step();
  EXPECT_FALSE(field->focused());
}

TEST_F(WindowTest, AGamepadStickAndTriggersHoldTheAxes) {
  open(320, 240);
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  step();  // the device-added event opens it
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  // Virtual trigger axes span the whole range: -32768 is released, 0 half pressed.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  SDL_JoystickUpdate();
  step();
  step();
  EXPECT_NEAR(engine->input().getAxis("Horizontal"), -1.0f, 1e-3f) << "held as it is, no ramp";
  EXPECT_NEAR(engine->input().getAxis("Vertical"), 0.5f, 1e-3f);
  // Back to rest: the axes go back to the keys.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  SDL_JoystickUpdate();
  step();
  EXPECT_FLOAT_EQ(engine->input().getAxisRaw("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(engine->input().getAxisRaw("Vertical"), 0.0f);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace

namespace {

// A scene at rest drops to the idle rate and stops drawing the picture already on screen; a key
// brings the full rate back, and a hidden window draws nothing at all.
TEST_F(WindowTest, AtRestTheWindowIdlesAndDrawsNothingNew) {
  open(320, 200);
  ASSERT_TRUE(engine->scenes().loadSceneFromText("rest", R"({"objects":[
    {"name":"cam","tag":"MainCamera","components":[{"kind":"Camera","orthographicSize":5}]},
    {"name":"box","components":[{"kind":"SpriteRenderer","size":[2,2]}]}]})"));
  window->setFrameCap(60);
  const auto start = std::chrono::steady_clock::now();
  window->run(12);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(window->idle());
  EXPECT_LE(window->framesPresented(), 3) << "the same picture is drawn once";
  // Twelve frames: three at the cap, then nine at the idle rate of ten a second.
  EXPECT_GE(seconds, 0.8);

  // SDL hands a pushed key to the frame after next.
  key(SDL_KEYDOWN, SDLK_LEFT);
  window->run(2);
  EXPECT_FALSE(window->idle()) << "input ends the rest";

  engine->find("box")->transform().setPosition({1.0f, 0.0f, 0.0f});
  const long before = window->framesPresented();
  window->run(1);
  EXPECT_EQ(window->framesPresented(), before + 1) << "a change is drawn";

  window->setVisible(false);
  engine->find("box")->transform().setPosition({2.0f, 0.0f, 0.0f});
  window->run(2);
  EXPECT_EQ(window->framesPresented(), before + 1) << "a hidden window draws nothing";
}

}  // namespace

namespace {

// The window follows the stored fullscreen option, but while a level is paused (time stands
// still) a change waits until it runs again, as the level's own options do.
TEST_F(WindowTest, FullscreenChangedWhilePausedAppliesOnResume) {
  open(640, 360);
  installWindowOptions(*engine, *window, std::nullopt);
  step();
  ASSERT_EQ(engine->screen().width, 640);
  engine->clock().setTimeScale(0.0f);
  GameOptions::setFullscreen(true);
  for (int i = 0; i < 3; ++i)
    step();
  EXPECT_EQ(engine->screen().width, 640) << "not while paused";
  engine->clock().setTimeScale(1.0f);
  // The X server may take a moment to report the new size.
  for (int i = 0; i < 200 && engine->screen().width != 1280; ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(engine->screen().width, 1280) << "the whole 1280x720 display once it runs";
  GameOptions::setFullscreen(false);
  step();
}

}  // namespace
