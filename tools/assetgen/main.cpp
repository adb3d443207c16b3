// Draws every sprite and synthesises every sound of the game into OUTDIR/sprites and
// OUTDIR/sounds. The output depends on nothing but this code, so builds are repeatable.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/picture/picture_io.hpp"
#include "tools/assetgen/sounds.hpp"
#include "tools/assetgen/sprites.hpp"

// Exit status 2 means a wrong argument count, 1 a failure reported on the way.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: parking_assetgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out / "sprites", ec);
  std::filesystem::create_directories(out / "sounds", ec);
  if (ec) {
    std::fprintf(stderr, "parking_assetgen: cannot create %s: %s\n", out.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  int failures = 0;
  // A failed sprite is reported and counted but does not stop the run, so one pass can list
  // several failures. The name becomes the file name, so it must be unique across all the draw
  // functions, or two sprites would share one path.
  const SpriteSink sprite = [&](const std::string& name, const Raster& r) {
    std::string error;
    if (!writePngFile(out / "sprites" / (name + ".png"), r.picture(), error)) {
      std::fprintf(stderr, "parking_assetgen: %s\n", error.c_str());
      ++failures;
    }
  };
  drawVehicleSprites(sprite);
  drawLevelSprites(sprite);
  drawControlSprites(sprite);
  drawUiSprites(sprite);
  drawAdSprites(sprite);
  drawOnlineSprites(sprite);
  makeSounds([&](const std::string& name, const std::vector<float>& samples) {
    const auto bytes = encodeWav(samples, kSampleRate);
    const auto file = out / "sounds" / (name + ".wav");
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so this test reports that case
    // too.
    if (!f) {
      std::fprintf(stderr, "parking_assetgen: cannot write %s\n", file.string().c_str());
      ++failures;
    }
  });
  // The count is reduced to 0 or 1 because a raw count could wrap to 0 as an exit status.
  return failures == 0 ? 0 : 1;
}
