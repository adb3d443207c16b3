/*
 * Gives the engine's Browser an opener that passes the address to SDL_OpenURL and reports failure
 * as false with SDL's error text.
 */
#include "backends/sdl/sdl_url_opener.hpp"

#include "backends/sdl/sdl_include.hpp"
#include "platform/net/browser.hpp"

namespace {

class SdlUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url, std::string& error) override {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
  }
};

}  // namespace

void installSdlUrlOpener(Engine& engine) {
  Browser::of(engine).setOpener(std::make_unique<SdlUrlOpener>());
}
