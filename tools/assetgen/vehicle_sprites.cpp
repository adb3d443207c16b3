#include <algorithm>
#include <cmath>

#include "tools/assetgen/sprites.hpp"

namespace {

// Car paint: a rounded body lit from above, darker towards its sides.
Paint bodyShading(Rgba base, float cy, float halfH) {
  return [=](float, float y) {
    const float t = (y - cy) / halfH;
    return shade(base, 1.12f - 0.38f * t * t - 0.08f * t);
  };
}

}  // namespace

void paintCar(Raster& r, float cx, float cy, float length, float width, Rgba body) {
  // Drawn on a 240 x 112 layout whose body fills it, so that a car's picture is as large as its
  // collider: the sprite's rectangle is the car's outline.
  const float sx = length / 240.0f, sy = width / 112.0f, s = std::min(sx, sy);
  auto X = [&](float v) { return cx + v * sx; };
  auto Y = [&](float v) { return cy + v * sy; };
  const Sdf hull = roundRect(cx, cy, 120 * sx, 56 * sy, kCarCornerPixels * s);
  r.fill(hull, bodyShading(body, cy, 56 * sy));
  r.fill(outline(hull, 2.0f * s), Rgba{0, 0, 0, 0.35f});
  // Glass: windscreen at the front (+x), rear window at the back.
  const Rgba glass = hex(0x1d2a38), glassHi = hex(0x5b7a99);
  r.fill(polygon({{X(28), Y(-42)}, {X(58), Y(-33)}, {X(58), Y(33)}, {X(28), Y(42)}}),
         horizontal(X(28), glassHi, X(58), glass));
  r.fill(polygon({{X(-62), Y(-38)}, {X(-44), Y(-42)}, {X(-44), Y(42)}, {X(-62), Y(38)}}),
         horizontal(X(-62), glass, X(-44), glassHi));
  // Roof with a soft highlight.
  const Sdf roof = roundRect(X(-8), cy, 34 * sx, 40 * sy, 12 * s);
  r.fill(roof, bodyShading(shade(body, 1.06f), cy, 40 * sy));
  r.fill(roundRect(X(-12), Y(-15), 22 * sx, 8 * sy, 8 * s), Rgba{1, 1, 1, 0.18f}, 6 * s);
  // Side windows as thin dark strips.
  r.fill(roundRect(X(-8), Y(-45), 32 * sx, 3 * sy, 3 * s), glass);
  r.fill(roundRect(X(-8), Y(45), 32 * sx, 3 * sy, 3 * s), glass);
  // Lights.
  const Rgba head = hex(0xfff6d5), tail = hex(0xd32f2f);
  r.fill(roundRect(X(113), Y(-38), 5 * sx, 9 * sy, 4 * s), head);
  r.fill(roundRect(X(113), Y(38), 5 * sx, 9 * sy, 4 * s), head);
  r.fill(roundRect(X(-115), Y(-38), 4 * sx, 10 * sy, 3 * s), tail);
  r.fill(roundRect(X(-115), Y(38), 4 * sx, 10 * sy, 3 * s), tail);
  // Bonnet line.
  r.fill(capsule({X(70), Y(-22)}, {X(104), Y(-27)}, 1.2f * s), Rgba{0, 0, 0, 0.15f});
  r.fill(capsule({X(70), Y(22)}, {X(104), Y(27)}, 1.2f * s), Rgba{0, 0, 0, 0.15f});
}

void drawVehicleSprites(const SpriteSink& emit) {
  const struct {
    const char* name;
    unsigned colour;
  } cars[] = {{"car_red", 0xe53935},    {"car_blue", 0x1e88e5},  {"car_green", 0x43a047},
              {"car_yellow", 0xfdd835}, {"car_white", 0xeceff1}, {"car_black", 0x37474f},
              {"car_orange", 0xfb8c00}, {"car_purple", 0x8e24aa}};
  for (const auto& c : cars) {
    Raster r(256, 128);
    paintCar(r, 128, 64, 256, 128, hex(c.colour));
    emit(c.name, r);
  }

  // A tyre seen from above: dark rubber, tread blocks, a lighter shoulder.
  Raster wheel(64, 32);
  const Sdf tyre = roundRect(32, 16, 30, 14, 6);
  wheel.fill(tyre, vertical(2, hex(0x4a4a4a), 30, hex(0x1c1c1c)));
  for (int i = 0; i < 7; ++i) {
    const float x = 8.0f + static_cast<float>(i) * 8.0f;
    wheel.fill(intersect(tyre, capsule({x - 2, 4}, {x + 2, 28}, 1.5f)), hex(0x111111, 0.8f));
  }
  wheel.fill(roundRect(32, 7, 26, 2, 2), Rgba{1, 1, 1, 0.12f}, 2);
  emit("wheel", wheel);

  // Indicator lamp: an amber lens with a bright core and a soft glow around it.
  Raster blinker(48, 48);
  blinker.fill(circle(24, 24, 22), hex(0xffb300, 0.35f), 8);
  blinker.fill(circle(24, 24, 14), radial(20, 19, 18, hex(0xffe082), hex(0xff8f00)));
  blinker.fill(ring(24, 24, 14, 2), hex(0xb35900, 0.8f));
  blinker.fill(ellipse(20, 18, 5, 3.5f), Rgba{1, 1, 1, 0.6f}, 3);
  emit("blinker", blinker);

  // Brake lamp: a tall red lens, lit in the middle, with a faint glow.
  Raster brake(32, 72);
  brake.fill(roundRect(16, 36, 14, 34, 10), hex(0xff1744, 0.3f), 6);
  const Sdf lens = roundRect(16, 36, 9, 28, 6);
  brake.fill(lens, radial(14, 30, 30, hex(0xff8a80), hex(0xb71c1c)));
  brake.fill(outline(lens, 1.5f), hex(0x5d0000, 0.8f));
  brake.fill(roundRect(13, 22, 2.5f, 10, 2.5f), Rgba{1, 1, 1, 0.4f}, 2.5f);
  emit("brake_light", brake);

  // A box trailer from above: a steel deck inside a darker rim, ribs across it, mudguards over
  // the wheels at its sides and red reflectors at the back (-x).
  Raster trailer(224, 144);
  const Sdf deck = roundRect(112, 72, 108, 68, 8);
  trailer.shadow(deck, 3, 6, 10, 0.35f);
  trailer.fill(roundRect(104, 8, 24, 6, 4), hex(0x263238));
  trailer.fill(roundRect(104, 136, 24, 6, 4), hex(0x263238));
  trailer.fill(deck, vertical(4, hex(0x90a4ae), 140, hex(0x607d8b)));
  trailer.fill(outline(deck, 5), hex(0x37474f));
  for (int i = 0; i < 6; ++i) {
    const float x = 34.0f + static_cast<float>(i) * 31.0f;
    trailer.fill(capsule({x, 14}, {x, 130}, 2.5f), hex(0x546e7a, 0.9f));
  }
  trailer.fill(roundRect(8, 22, 3, 9, 2), hex(0xd32f2f));
  trailer.fill(roundRect(8, 122, 3, 9, 2), hex(0xd32f2f));
  emit("trailer", trailer);

  // The trailer's tow bar: an A-frame drawn towards the hitch (+x), with the coupling head.
  Raster towBar(96, 48);
  towBar.fill(capsule({4, 6}, {80, 24}, 3.5f), hex(0x37474f));
  towBar.fill(capsule({4, 42}, {80, 24}, 3.5f), hex(0x37474f));
  towBar.fill(circle(84, 24, 9), radial(81, 21, 10, hex(0x90a4ae), hex(0x263238)));
  emit("tow_bar", towBar);

  // A car's shadow: dark, translucent and soft-edged, darker under the middle.
  Raster shadowPic(256, 128);
  shadowPic.fill(roundRect(128, 64, 112, 46, 28),
                 radial(128, 64, 120, hex(0x000000, 0.55f), hex(0x000000, 0.3f)), 14);
  emit("car_shadow", shadowPic);
}
