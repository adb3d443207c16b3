// The runner's ways into the front end: the window, offscreen shots and the network, each
// reaching the front-end code only when it is used.
#include <memory>
#include <string>

#include "app/front_end/front_end.hpp"
#include "app/runners/runtime.hpp"
#include "app/runners/window_runner.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/engine_system.hpp"

namespace {

// Most runs never download anything: the network code is reached with the first request.
class HttpOnFirstRequest : public HttpTransport, public EngineSystem {
 public:
  explicit HttpOnFirstRequest(bool headless) : headless_(headless) {}

  std::unique_ptr<HttpTransfer> start(HttpRequest& request) override {
    // Set before the attempt, so a load that failed is not tried again: later requests go straight
    // to the failure below.
    if (!tried_) {
      tried_ = true;
      if (const FrontEndEntries* entries = frontEnd()) http_ = entries->makeHttp(headless_);
    }
    // Empty when the front end could not be loaded. The request is told through fail, and the null
    // return means that no transfer was started.
    if (!http_.transport) {
      request.fail("no network in this run: the network code could not be loaded");
      return nullptr;
    }
    return http_.transport->start(request);
  }

  void frameStart() override {
    // Before the first request there is no system behind this one, and the frame hooks do nothing.
    if (http_.system) http_.system->frameStart();
  }
  void fixedStep(float stepSeconds) override {
    if (http_.system) http_.system->fixedStep(stepSeconds);
  }
  void afterFixedStep() override {
    if (http_.system) http_.system->afterFixedStep();
  }
  void frameEnd() override {
    if (http_.system) http_.system->frameEnd();
  }
  void objectDestroyed(GameObject& object) override {
    if (http_.system) http_.system->objectDestroyed(object);
  }

 private:
  bool headless_;
  bool tried_ = false;
  CurlHttp http_;
};

}  // namespace

void installHttp(Engine& engine) {
  // One object is both the service and the engine system. The engine knows it from the start, so
  // the transport that start() creates later gets its frame hooks without being added itself.
  auto http = std::make_shared<HttpOnFirstRequest>(engine.headless());
  engine.services().install<HttpTransport>(http);
  engine.addSystem(http);
}

bool saveOffscreenShot(Engine& engine, const std::filesystem::path& file, std::string& error) {
  const FrontEndEntries* entries = frontEnd();
  if (!entries) {
    error = "the drawing code could not be loaded";
    return false;
  }
  return entries->saveOffscreenShot(engine, file, error);
}

int runWindow(const WindowRunOptions& options) {
  const FrontEndEntries* entries = frontEnd();
  // 2 becomes the process's exit code; frontEnd() has already logged the reason.
  return entries ? entries->runWindow(options) : 2;
}
