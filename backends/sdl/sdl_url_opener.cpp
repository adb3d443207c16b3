#include "backends/sdl/sdl_url_opener.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include "backends/sdl/sdl_include.hpp"
#include "platform/net/browser.hpp"

namespace {

// SDL hands the address to xdg-open in a process it does not wait for, so its answer says only
// that the process started: without xdg-open on the PATH nothing opens and SDL still says yes.
bool desktopOpenerOnPath() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    const std::string candidate = std::string(folder.empty() ? "." : folder) + "/xdg-open";
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
#else
  return true;
#endif
}

class SdlUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url, std::string& error) override {
    if (!desktopOpenerOnPath()) {
      error = "no program to open web pages (xdg-open) on this system";
      return false;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
  }
};

}  // namespace

void installSdlUrlOpener(Engine& engine) {
  Browser::of(engine).setOpener(std::make_unique<SdlUrlOpener>());
}
