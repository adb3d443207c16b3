/*
 * Paints three 512 by 288 scenes from signed-distance shapes and passes each to the sink under its
 * own name. Later fills cover earlier ones, so each scene goes from sky to backdrop to road to
 * vehicles. Placement is plain arithmetic without a random source, so it repeats on each run.
 */
#include <cmath>

#include "tools/assetgen/sprites.hpp"

namespace {

constexpr int kW = 512, kH = 288;

// A distance that is negative at every point counts as inside, so the fill covers the whole
// raster.
Sdf everywhere() {
  return [](float, float) { return -1000.0f; };
}

void road(Raster& r, float top, Rgba asphalt) {
  // roundRect takes a centre and half extents: top 200 gives centre 244 and half height 44, ending
  // at 288.
  r.fill(roundRect(256, (top + kH) / 2, 300, (kH - top) / 2, 0), asphalt);
  for (float x = 10; x < kW; x += 64)
    r.fill(roundRect(x + 16, (top + kH) / 2, 16, 3, 2), hex(0xfff59d, 0.9f));
}

}  // namespace

void drawAdSprites(const SpriteSink& emit) {
  // City valet: dusk skyline with lit windows, a red car at the kerb.
  Raster city(kW, kH);
  city.fill(everywhere(), vertical(0, hex(0xff8a65), 200, hex(0x5e35b1)));
  city.fill(circle(400, 120, 40), hex(0xffe0b2, 0.8f), 12);
  // Each row is left edge, width and top; the towers all end at y 200, where the road starts.
  const float towers[][3] = {{20, 60, 90},   {90, 40, 130},  {140, 70, 70}, {220, 50, 150},
                             {280, 60, 100}, {350, 45, 140}, {410, 70, 80}, {470, 50, 120}};
  for (const auto& t : towers) {
    const float x = t[0], w = t[1], top = t[2];
    city.fill(roundRect(x + w / 2, (top + 200) / 2, w / 2, (200 - top) / 2, 2), hex(0x311b92));
    for (float wy = top + 10; wy < 190; wy += 16)
      for (float wx = x + 8; wx < x + w - 8; wx += 14)
        if (std::fmod(wx * 7 + wy * 3, 5.0f) > 1.5f)
          city.fill(roundRect(wx + 3, wy + 4, 3, 4, 1), hex(0xffd54f, 0.9f));
  }
  road(city, 200, hex(0x37474f));
  paintCar(city, 250, 244, 180, 75, hex(0xe53935));
  emit("ad_city_valet", city);

  // Truck yard: daylight, stacked containers, a long lorry.
  Raster yard(kW, kH);
  yard.fill(everywhere(), vertical(0, hex(0x81d4fa), 180, hex(0xe1f5fe)));
  const unsigned colours[] = {0xef6c00, 0x1565c0, 0x2e7d32, 0xc62828, 0x6a1b9a};
  for (int i = 0; i < 10; ++i) {
    const float x = 20.0f + static_cast<float>(i % 5) * 96.0f;
    const float y = i < 5 ? 160.0f : 116.0f;
    // The upper row keeps only 5, 7 and 9, above columns 0, 2 and 4.
    if (i >= 5 && i % 2 == 0) continue;
    const Rgba c = hex(colours[(i * 3) % 5]);
    const Sdf box = roundRect(x + 44, y + 20, 44, 20, 2);
    yard.fill(box, vertical(y, shade(c, 1.1f), y + 40, shade(c, 0.8f)));
    for (float rx = x + 8; rx < x + 88; rx += 8)
      yard.fill(roundRect(rx, y + 20, 1, 16, 1), Rgba{0, 0, 0, 0.2f});
  }
  road(yard, 200, hex(0x616161));
  yard.shadow(roundRect(230, 244, 150, 30, 6), 3, 6, 10, 0.35f);
  yard.fill(roundRect(210, 244, 130, 30, 4), vertical(214, hex(0xeceff1), 274, hex(0xb0bec5)));
  paintCar(yard, 380, 244, 90, 38, hex(0x1e88e5));
  emit("ad_truck_yard", yard);

  // Night drive: moonlit sky, stars, headlight beams ahead of a car.
  Raster night(kW, kH);
  night.fill(everywhere(), vertical(0, hex(0x0d1b3e), 200, hex(0x283593)));
  for (int i = 0; i < 40; ++i) {
    // The remainders wrap the stars into the sky: i = 6 lands at (70, 148).
    const float x = std::fmod(static_cast<float>(i) * 97.0f, 512.0f);
    const float y = std::fmod(static_cast<float>(i) * 53.0f, 170.0f);
    night.fill(circle(x, y, 1.2f + static_cast<float>(i % 3) * 0.5f), hex(0xffffff, 0.8f));
  }
  night.fill(circle(420, 60, 26), radial(412, 52, 30, hex(0xfffde7), hex(0xfff59d)));
  night.fill(circle(420, 60, 46), hex(0xfff9c4, 0.15f), 20);
  road(night, 200, hex(0x1c1c24));
  // The beam widens from 24 to 68 pixels while fading out, and is painted before the car so the
  // car covers its start.
  night.fill(polygon({{260, 232}, {500, 210}, {500, 278}, {260, 256}}),
             horizontal(260, hex(0xfff9c4, 0.55f), 500, hex(0xfff9c4, 0.0f)), 4);
  paintCar(night, 180, 244, 180, 75, hex(0x8e24aa));
  emit("ad_night_drive", night);
}
