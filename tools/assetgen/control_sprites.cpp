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

// The round gear knob, lit from the upper left.
void paintKnob(Raster& r, float cx, float cy, float radius) {
  const float k = radius / 38.0f;  // drawn on the 96 x 96 knob's layout
  r.shadow(circle(cx, cy, radius), 2 * k, 5 * k, 8 * k, 0.45f);
  r.fill(circle(cx, cy, radius),
         radial(cx - 12 * k, cy - 14 * k, 52 * k, hex(0x616161), hex(0x101010)));
  r.fill(ellipse(cx - 10 * k, cy - 16 * k, 14 * k, 9 * k), Rgba{1, 1, 1, 0.25f}, 6 * k);
  r.fill(ring(cx, cy, radius, 2 * k), hex(0x000000, 0.5f));
}

// Gate letters as strokes, `h` pixels tall, centred at (cx, cy).
Sdf letterD(float cx, float cy, float h, float stroke) {
  const float hw = h * 0.34f, hh = h * 0.5f;
  const Sdf bowl = unite(roundRect(cx, cy, hw, hh, hw), roundRect(cx - hw / 2, cy, hw / 2, hh, 0));
  return outline(bowl, stroke);
}

Sdf letterR(float cx, float cy, float h, float stroke) {
  const float hw = h * 0.3f, hh = h * 0.5f, q = h * 0.25f;
  const float left = cx - hw;
  const Sdf stem = capsule({left, cy - hh}, {left, cy + hh}, stroke / 2);
  const Sdf bowl =
      unite(roundRect(cx, cy - q, hw, q, q), roundRect(cx - hw / 2, cy - q, hw / 2, q, 0));
  const Sdf leg = capsule({cx - hw * 0.1f, cy}, {cx + hw, cy + hh}, stroke / 2);
  return unite(stem, unite(outline(bowl, stroke), leg));
}

// The gear stick in its gate with the knob at drive (top) or reverse (bottom); the engaged
// gear's letter is lit.
void gearPosition(const SpriteSink& emit, const char* name, bool drive) {
  Raster r(96, 160);
  const Sdf plate = roundRect(48, 80, 42, 76, 16);
  r.shadow(plate, 2, 4, 6, 0.4f);
  r.fill(plate, vertical(4, hex(0x455a64), 156, hex(0x263238)));
  r.fill(outline(plate, 3), hex(0x78909c));
  r.fill(roundRect(48, 12, 34, 3, 3), Rgba{1, 1, 1, 0.15f}, 3);
  const float top = 40, bottom = 120, slotX = 60, letterX = 24;
  r.fill(capsule({slotX, top}, {slotX, bottom}, 8),
         vertical(top, hex(0x050505), bottom, hex(0x1a1a1a)));
  const Rgba dim = hex(0x90a4ae, 0.55f);
  r.fill(letterD(letterX, top, 22, 3.5f), drive ? hex(0x66bb6a) : dim);
  r.fill(letterR(letterX, bottom, 22, 3.5f), drive ? dim : hex(0xef5350));
  const float knobY = drive ? top : bottom;
  r.fill(capsule({slotX, 80}, {slotX, knobY}, 5), hex(0x9e9e9e));  // the stick, seen at a slant
  paintKnob(r, slotX, knobY, 24);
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

  pedal(emit, "pedal_throttle", 96, 192);
  pedal(emit, "pedal_brake", 144, 128);

  // Gear stick knob and its gate (drive at the top, reverse at the bottom).
  Raster knob(96, 96);
  paintKnob(knob, 48, 48, 38);
  emit("gear_stick", knob);

  Raster gate(96, 256);
  const Sdf plate = roundRect(48, 128, 42, 122, 18);
  gate.fill(plate, vertical(6, hex(0x455a64), 250, hex(0x263238)));
  gate.fill(outline(plate, 3), hex(0x78909c));
  gate.fill(capsule({48, 40}, {48, 216}, 10), hex(0x101010));
  gate.fill(circle(48, 40, 5), hex(0x66bb6a));
  gate.fill(circle(48, 216, 5), hex(0xef5350));
  emit("gear_gate", gate);

  gearPosition(emit, "gear_stick_drive", true);
  gearPosition(emit, "gear_stick_reverse", false);
}
