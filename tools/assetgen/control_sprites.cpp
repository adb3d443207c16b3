#include <cmath>

#include "tools/assetgen/sprites.hpp"

namespace {

void pedal(const SpriteSink& emit, const char* name, int w, int h) {
  Raster r(w, h);
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const float hw = cx - 6, hh = cy - 6;
  const Sdf plate = roundRect(cx, cy, hw, hh, 14);
  r.shadow(plate, 2, 4, 8, 0.45f);
  r.fill(plate, vertical(6, hex(0xcfd8dc), static_cast<float>(h) - 6, hex(0x607d8b)));
  r.fill(outline(plate, 3), hex(0x37474f));
  // Rubber ridges.
  for (float y = 24; y < static_cast<float>(h) - 20; y += 18)
    r.fill(capsule({18, y}, {static_cast<float>(w) - 18, y}, 4),
           vertical(y - 4, hex(0x263238), y + 4, hex(0x455a64)));
  r.fill(roundRect(cx, 14, hw - 10, 3, 3), Rgba{1, 1, 1, 0.35f}, 3);
  emit(name, r);
}

}  // namespace

void drawControlSprites(const SpriteSink& emit) {
  // Steering wheel: padded rim, three spokes, hub, a top mark to show the turn.
  Raster wheel(256, 256);
  const float c = 128;
  wheel.shadow(ring(c, c, 108, 28), 0, 5, 8, 0.4f);
  wheel.fill(capsule({c, c}, {c - 100, c + 6}, 13), hex(0x37474f));
  wheel.fill(capsule({c, c}, {c + 100, c + 6}, 13), hex(0x37474f));
  wheel.fill(capsule({c, c}, {c, c + 100}, 13), hex(0x37474f));
  wheel.fill(ring(c, c, 108, 28), [c](float x, float y) {
    // Light from the upper left across the rim's round section.
    const float dx = x - c, dy = y - c;
    const float r = std::hypot(dx, dy);
    const float across = (r - 108.0f) / 14.0f;
    const float light = -(dx + dy) / (r + 1e-3f) * 0.25f;
    return shade(hex(0x303030), 1.0f + 0.3f * (1.0f - across * across) + light);
  });
  wheel.fill(circle(c, c, 34), radial(c - 10, c - 12, 44, hex(0x607d8b), hex(0x263238)));
  wheel.fill(ring(c, c, 34, 3), hex(0x90a4ae));
  wheel.fill(circle(c, c, 12), hex(0xb0bec5));
  wheel.fill(roundRect(c, 22, 6, 13, 3), hex(0xe53935));
  emit("steering_wheel", wheel);

  pedal(emit, "pedal_gas", 96, 192);
  pedal(emit, "pedal_brake", 144, 128);

  // Gear stick knob and its gate (drive at the top, reverse at the bottom).
  Raster knob(96, 96);
  knob.shadow(circle(48, 48, 38), 2, 5, 8, 0.45f);
  knob.fill(circle(48, 48, 38), radial(36, 34, 52, hex(0x616161), hex(0x101010)));
  knob.fill(ellipse(38, 32, 14, 9), Rgba{1, 1, 1, 0.25f}, 6);
  knob.fill(ring(48, 48, 38, 2), hex(0x000000, 0.5f));
  emit("gear_stick", knob);

  Raster gate(96, 256);
  const Sdf plate = roundRect(48, 128, 42, 122, 18);
  gate.fill(plate, vertical(6, hex(0x455a64), 250, hex(0x263238)));
  gate.fill(outline(plate, 3), hex(0x78909c));
  gate.fill(capsule({48, 40}, {48, 216}, 10), hex(0x101010));
  gate.fill(circle(48, 40, 5), hex(0x66bb6a));
  gate.fill(circle(48, 216, 5), hex(0xef5350));
  emit("gear_gate", gate);
}
