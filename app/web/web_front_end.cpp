// The browser build's front end: the window code runs on SDL's emscripten video driver, sound on
// emscripten's OpenAL (Web Audio), downloads through the browser's fetch.
#include "app/front_end/front_end.hpp"
#include "app/runners/runtime.hpp"
#include "backends/openal/openal_output.hpp"
#include "backends/picture/downloaded_picture.hpp"
#include "backends/picture/picture_io.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "backends/web/fetch_http.hpp"

namespace {

// The page runs its frames itself (web_main.cpp): no window run through this table.
int noWindowRun(const WindowRunOptions&) {
  return 2;
}

bool drawOffscreenShot(Engine& engine, const std::filesystem::path& file, std::string& error) {
  auto view = OffscreenView::create(engine, error);
  return view && writePngFile(file, view->capture(), error);
}

CurlHttp makeHttp(bool) {
  FetchHttp http = makeFetchHttp(HttpLimits{}, decodeDownloadedPicture);
  return {http.transport, http.system};
}

}  // namespace

void installAudioDevice(Engine& engine) {
  installOpenAlOutput(engine);
}

const FrontEndEntries& linkedFrontEnd() {
  static const FrontEndEntries entries{kFrontEndVersion, &noWindowRun, &drawOffscreenShot,
                                       &makeHttp};
  return entries;
}

const FrontEndEntries* frontEnd() {
  return &linkedFrontEnd();
}
