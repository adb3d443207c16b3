// Sprites of the menu screens: the level tiles of the level selection (open and locked), the
// music toggle's note on and off, and the loading screen's wheel.
#include <cmath>

#include "tools/assetgen/sprites.hpp"

namespace {

const Rgba kWhite{1, 1, 1, 1};

Raster tile(unsigned colour) {
  Raster r(160, 160);
  const Sdf body = roundRect(80, 78, 70, 70, 22);
  r.shadow(body, 0, 5, 8, 0.4f);
  const Rgba base = hex(colour);
  r.fill(body, vertical(8, shade(base, 1.25f), 148, shade(base, 0.75f)));
  r.fill(roundRect(80, 30, 58, 16, 14), Rgba{1, 1, 1, 0.2f}, 5);
  r.fill(outline(body, 3), shade(base, 0.5f));
  return r;
}

Sdf note() {
  Sdf n = unite(ellipse(46, 92, 18, 13), ellipse(94, 82, 18, 13));
  n = unite(n, roundRect(61, 60, 4, 34, 2));
  n = unite(n, roundRect(109, 50, 4, 34, 2));
  return unite(n, polygon({{57, 22}, {113, 12}, {113, 30}, {57, 40}}));
}

}  // namespace

void drawMenuSprites(const SpriteSink& emit) {
  emit("level_tile", tile(0x1e88e5));
  Raster locked = tile(0x607d8b);
  // A small padlock in the lower right corner, clear of the level number.
  locked.fill(subtract(ring(118, 100, 13, 6), roundRect(118, 110, 20, 10, 0)), hex(0xeceff1));
  locked.fill(subtract(roundRect(118, 118, 20, 15, 5), capsule({118, 114}, {118, 122}, 3)),
              hex(0xeceff1));
  emit("level_tile_locked", locked);

  Raster on(128, 128), off(128, 128);
  on.fill(note(), kWhite);
  emit("icon_music_on", on);
  off.fill(subtract(note(), capsule({16, 16}, {112, 112}, 11)), kWhite);
  off.fill(capsule({20, 20}, {108, 108}, 5), kWhite);
  emit("icon_music_off", off);

  // A steering wheel that turns while a scene loads.
  Raster wheel(128, 128);
  Sdf rim = ring(64, 64, 50, 10);
  for (int i = 0; i < 3; ++i) {
    const float a = static_cast<float>(i) * 2.0943951f + 1.5707963f;
    rim = unite(rim, capsule({64, 64}, {64 + 46 * std::cos(a), 64 + 46 * std::sin(a)}, 6));
  }
  rim = unite(rim, circle(64, 64, 14));
  wheel.fill(rim, kWhite);
  emit("loading_wheel", wheel);
}
