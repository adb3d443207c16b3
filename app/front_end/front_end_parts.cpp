// The front end's entries, on the window, sound and network backends.
#include "app/front_end/front_end.hpp"
#include "app/runners/runtime.hpp"
#include "app/runners/window_runner.hpp"
#include "backends/openal/openal_output.hpp"
#include "backends/picture/downloaded_picture.hpp"
#include "backends/picture/picture_io.hpp"
#include "backends/sdl/sdl_front_end.hpp"

namespace {

bool drawOffscreenShot(Engine& engine, const std::filesystem::path& file, std::string& error) {
  auto view = OffscreenView::create(engine, error);
  return view && writePngFile(file, view->capture(), error);
}

CurlHttp makeHttp(bool headless) {
  // Headless frames run back to back: let each wait a little for the network, so a download
  // ends after a few frames, as it would in the window.
  return makeCurlHttp(HttpLimits{}, decodeDownloadedPicture, headless ? 50 : 0);
}

}  // namespace

void installAudioDevice(Engine& engine) {
  installOpenAlOutput(engine);
}

const FrontEndEntries& linkedFrontEnd() {
  static const FrontEndEntries entries{kFrontEndVersion, &openWindowAndRun, &drawOffscreenShot,
                                       &makeHttp};
  return entries;
}
