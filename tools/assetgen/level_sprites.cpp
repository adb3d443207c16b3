#include <cmath>
#include <string>

#include "tools/assetgen/sprites.hpp"

namespace {

// A cheap repeatable grain for concrete.
float grain(float x, float y) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h & 0xffff) / 65535.0f;
}

void badge(Raster& r, int stars) {
  r.shadow(circle(64, 64, 56), 0, 3, 6, 0.4f);
  r.fill(circle(64, 64, 56), radial(52, 48, 70, hex(0x3a6fd8), hex(0x173a7a)));
  r.fill(ring(64, 64, 52, 5), vertical(8, hex(0xffe082), 120, hex(0xc79100)));
  const float step = 34.0f;
  const float start = 64.0f - step * static_cast<float>(stars - 1) / 2.0f;
  const float size = stars == 1 ? 34.0f : stars == 2 ? 24.0f : 19.0f;
  for (int i = 0; i < stars; ++i) {
    const float cx = start + step * static_cast<float>(i);
    const Sdf s = star(cx, 66, size, size * 0.45f, 5);
    r.fill(s, vertical(66 - size, hex(0xfff176), 66 + size, hex(0xffa000)));
    r.fill(outline(s, 1.5f), hex(0x8d5b00, 0.8f));
  }
}

}  // namespace

void drawLevelSprites(const SpriteSink& emit) {
  // Concrete block with a bevel and grain.
  Raster wall(128, 128);
  const Sdf block = roundRect(64, 64, 62, 62, 6);
  wall.fill(block, [](float x, float y) {
    const float g = 0.92f + 0.08f * grain(x, y);
    return shade(mix(hex(0xa7a39b), hex(0x8a867e), y / 128.0f), g);
  });
  wall.fill(outline(roundRect(64, 64, 56, 56, 4), 2), Rgba{1, 1, 1, 0.18f});
  wall.fill(outline(block, 2), Rgba{0, 0, 0, 0.35f});
  emit("wall", wall);

  Raster hazard(128, 32);
  const Sdf bar = roundRect(64, 16, 63, 15, 3);
  hazard.fill(bar, hex(0x212121));
  hazard.fill(intersect(bar,
                        [](float x, float y) {
                          const float u = std::fmod(x + y + 256.0f, 32.0f);
                          return std::fabs(u - 8.0f) - 8.0f;
                        }),
              hex(0xfbc02d));
  hazard.fill(roundRect(64, 6, 60, 3, 3), Rgba{1, 1, 1, 0.15f}, 3);
  emit("wall_hazard", hazard);

  // A garage door's panel from above, drawn along its length: amber metal in ribs, a dark frame
  // and a handle in the middle, so that a shut door stands out against the grey walls.
  Raster door(256, 32);
  const Sdf panel = roundRect(128, 16, 126, 14, 3);
  door.fill(panel, [](float x, float y) {
    const float rib = 0.5f + 0.5f * std::cos(x * 0.4f);
    return shade(mix(hex(0xffca28), hex(0xf57c00), y / 32.0f), 0.8f + 0.2f * rib);
  });
  door.fill(outline(panel, 2), hex(0x3e2723, 0.9f));
  door.fill(roundRect(128, 16, 14, 4, 2), hex(0x4e342e));
  emit("garage_door", door);

  // Traffic cone from above: square foot, round body, reflective band, tip.
  Raster cone(64, 64);
  cone.shadow(roundRect(32, 32, 26, 26, 6), 2, 3, 5, 0.4f);
  cone.fill(roundRect(32, 32, 26, 26, 6), hex(0xd84315));
  cone.fill(circle(32, 32, 20), radial(26, 26, 24, hex(0xffa040), hex(0xe65100)));
  cone.fill(ring(32, 32, 13, 5), hex(0xf5f5f5));
  cone.fill(circle(32, 32, 6), radial(30, 30, 7, hex(0xffcc80), hex(0xef6c00)));
  emit("cone", cone);

  // Parking bay, drawn along the slot's x axis as a car parks in it: painted lines along both long
  // sides and across the far end, open at the left end where the car comes in.
  Raster slot(384, 256);
  const Rgba paint = hex(0xf5f5f5, 0.92f);
  slot.fill(capsule({8, 8}, {376, 8}, 5), paint);
  slot.fill(capsule({8, 248}, {376, 248}, 5), paint);
  slot.fill(capsule({376, 8}, {376, 248}, 5), paint);
  emit("slot", slot);

  Raster target(384, 256);
  target.fill(roundRect(192, 128, 176, 112, 10), hex(0x66bb6a, 0.35f));
  target.fill(outline(roundRect(192, 128, 176, 112, 10), 4), hex(0xa5d6a7, 0.9f));
  emit("slot_target", target);

  // The way a slot asks the car to stand, painted on the ground: an arrow along +x for the
  // direction the car's nose points.
  Raster facing(192, 128);
  const Sdf facingArrow =
      polygon({{8, 44}, {112, 44}, {112, 12}, {184, 64}, {112, 116}, {112, 84}, {8, 84}});
  facing.fill(facingArrow, hex(0xffd54f, 0.85f));
  facing.fill(outline(facingArrow, 3), hex(0x5d4037, 0.6f));
  emit("slot_facing_arrow", facing);

  for (int n = 1; n <= 3; ++n) {
    Raster r(128, 128);
    badge(r, n);
    emit("star_badge_" + std::to_string(n), r);
  }

  // The first levels' hints: a bold arrow pointing down at a control.
  Raster hint(96, 128);
  const Sdf arrow = polygon({{30, 8}, {66, 8}, {66, 70}, {90, 70}, {48, 120}, {6, 70}, {30, 70}});
  hint.shadow(arrow, 0, 3, 4, 0.4f);
  hint.fill(arrow, hex(0xffd54f));
  hint.fill(outline(arrow, 3), hex(0x5d4037, 0.9f));
  emit("hint_arrow", hint);
}
