/*
 * Draws the interface pictures and hands each finished Raster to the emit callback under its
 * sprite name. drawUiSprites() is the entry point and runs button() and icons() along the way; the
 * helpers below them only build shapes. Each picture is painted back to front, since a later fill
 * covers an earlier one: shadow, body, gloss, then outline. Coordinates are pixels with y growing
 * downwards, and gradient ends are mostly set to the top and bottom of the shape they fill.
 */
#include <cmath>
#include <string>

#include "tools/assetgen/sprites.hpp"

namespace {

const Rgba kWhite{1, 1, 1, 1};

// The body spans x 8 to 248 and y 8 to 84, which is why the gradient runs from 8 to 84. The 12
// rows left below it hold the shadow, which is moved down by 5. Gloss and border are derived from
// white and the base colour, so a new button needs just one colour.
void button(const SpriteSink& emit, const std::string& name, unsigned colour) {
  Raster r(256, 96);
  const Sdf body = roundRect(128, 46, 120, 38, 20);
  r.shadow(body, 0, 5, 8, 0.4f);
  const Rgba base = hex(colour);
  r.fill(body, vertical(8, shade(base, 1.2f), 84, shade(base, 0.75f)));
  r.fill(roundRect(128, 26, 108, 12, 12), Rgba{1, 1, 1, 0.22f}, 5);
  r.fill(outline(body, 2.5f), shade(base, 0.55f));
  emit(name, r);
}

// White glyphs on a 128 square; the UI tints them.
Raster icon() {
  return Raster(128, 128);
}

// The box reaches x 46 while the cone starts at x 40, so the two overlap and join without a seam.
Sdf speaker() {
  return unite(roundRect(34, 64, 12, 16, 3), polygon({{40, 48}, {66, 26}, {66, 102}, {40, 80}}));
}

// Angles are in degrees from +x and grow clockwise on screen, because y points down. fromDeg may
// be negative and toDeg may pass 180.
Sdf arc(float cx, float cy, float r, float thickness, float fromDeg, float toDeg) {
  return intersect(ring(cx, cy, r, thickness), [=](float x, float y) {
    float a = std::atan2(y - cy, x - cx) * 57.29578f;
    // atan2 gives -180 to 180, so angles below the start are moved up one turn. For an arc from
    // -40 to 250, -170 becomes 190 and is inside, while -100 becomes 260 and falls in the gap.
    if (a < fromDeg) a += 360.0f;
    // This is a plain inside or outside mark, not a distance, so the arc's ends are cut hard
    // instead of fading.
    return (a >= fromDeg && a <= toDeg) ? -1.0f : 1.0f;
  });
}

void icons(const SpriteSink& emit) {
  Raster pause = icon();
  pause.fill(roundRect(44, 64, 12, 40, 5), kWhite);
  pause.fill(roundRect(84, 64, 12, 40, 5), kWhite);
  emit("icon_pause", pause);

  Raster play = icon();
  // Growing moves the edges 4 pixels outwards, so the left side lands at x 38 instead of 42.
  play.fill(grow(polygon({{42, 30}, {98, 64}, {42, 98}}), 4), kWhite);
  emit("icon_play", play);

  Raster restart = icon();
  // The 70 degrees left open, from 250 to 320, lie at the upper right, where the arrowhead goes.
  restart.fill(arc(64, 64, 36, 14, -40, 250), kWhite);
  restart.fill(grow(polygon({{80, 22}, {106, 46}, {74, 52}}), 2), kWhite);
  emit("icon_restart", restart);

  Raster home = icon();
  home.fill(grow(polygon({{64, 18}, {110, 60}, {18, 60}}), 3), kWhite);
  // The door reaches y 109, one pixel below the wall's end at 108, so no sliver is left under the
  // opening.
  home.fill(subtract(roundRect(64, 80, 32, 28, 4), roundRect(64, 92, 10, 17, 3)), kWhite);
  emit("icon_home", home);

  Raster soundOn = icon();
  soundOn.fill(speaker(), kWhite);
  soundOn.fill(arc(66, 64, 22, 8, -50, 50), kWhite);
  soundOn.fill(arc(66, 64, 40, 8, -50, 50), kWhite);
  emit("icon_sound_on", soundOn);

  Raster soundOff = icon();
  soundOff.fill(speaker(), kWhite);
  soundOff.fill(capsule({80, 48}, {110, 80}, 5), kWhite);
  soundOff.fill(capsule({80, 80}, {110, 48}, 5), kWhite);
  emit("icon_sound_off", soundOff);

  Raster music = icon();
  music.fill(ellipse(42, 94, 16, 12), kWhite);
  music.fill(ellipse(92, 84, 16, 12), kWhite);
  music.fill(roundRect(55, 60, 4, 36, 2), kWhite);
  music.fill(roundRect(105, 50, 4, 36, 2), kWhite);
  // The beam runs from x 51 to 109, the outer edges of the two stems.
  music.fill(polygon({{51, 22}, {109, 12}, {109, 30}, {51, 40}}), kWhite);
  emit("icon_music", music);

  Raster gear = icon();
  // Eight spokes, 45 degrees apart, reach 55 pixels from the centre (46 plus the radius of 9),
  // against 34 for the disc. They all start at the centre, so the hole must be cut after they are
  // united or they would fill it.
  Sdf teeth = circle(64, 64, 34);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.7853982f;
    teeth = unite(teeth, capsule({64, 64}, {64 + 46 * std::cos(a), 64 + 46 * std::sin(a)}, 9));
  }
  gear.fill(subtract(teeth, circle(64, 64, 15)), kWhite);
  emit("icon_settings", gear);

  Raster lock = icon();
  lock.fill(arc(64, 54, 24, 10, 180, 360), kWhite);
  // The legs are centred at 64 minus and plus 24, under the ends of the arc, and run down to y 72,
  // into the body that begins at y 56.
  lock.fill(roundRect(40, 62, 5, 10, 2), kWhite);
  lock.fill(roundRect(88, 62, 5, 10, 2), kWhite);
  lock.fill(subtract(roundRect(64, 84, 36, 28, 7), capsule({64, 78}, {64, 92}, 5)), kWhite);
  emit("icon_lock", lock);

  Raster close = icon();
  close.fill(capsule({34, 34}, {94, 94}, 8), kWhite);
  close.fill(capsule({34, 94}, {94, 34}, 8), kWhite);
  emit("icon_close", close);

  Raster left = icon();
  left.fill(capsule({80, 28}, {44, 64}, 9), kWhite);
  left.fill(capsule({44, 64}, {80, 100}, 9), kWhite);
  emit("icon_arrow_left", left);
  Raster right = icon();
  right.fill(capsule({48, 28}, {84, 64}, 9), kWhite);
  right.fill(capsule({84, 64}, {48, 100}, 9), kWhite);
  emit("icon_arrow_right", right);

  Raster coin = icon();
  coin.shadow(circle(64, 64, 50), 0, 4, 6, 0.35f);
  // The bright centre sits up and left of the coin's middle, so the light seems to come from
  // there.
  coin.fill(circle(64, 64, 50), radial(50, 46, 70, hex(0xffe57f), hex(0xf9a825)));
  coin.fill(ring(64, 64, 42, 4), hex(0xc17900, 0.8f));
  coin.fill(star(64, 66, 24, 11, 5), hex(0xfff8e1, 0.9f));
  emit("icon_coin", coin);
}

}  // namespace

void drawUiSprites(const SpriteSink& emit) {
  button(emit, "button", 0x1e88e5);
  button(emit, "button_green", 0x43a047);
  button(emit, "button_red", 0xe53935);
  button(emit, "button_grey", 0x78909c);

  Raster round(128, 128);
  round.shadow(circle(64, 62, 54), 0, 5, 8, 0.4f);
  round.fill(circle(64, 62, 54), vertical(8, hex(0x64b5f6), 116, hex(0x1565c0)));
  round.fill(ellipse(64, 36, 36, 16), Rgba{1, 1, 1, 0.22f}, 6);
  round.fill(ring(64, 62, 54, 3), hex(0x0d47a1));
  emit("button_round", round);

  // Both stars use the same shape on the same canvas size, so one can replace the other without a
  // shift.
  Raster full(128, 128), empty(128, 128);
  const Sdf s = star(64, 68, 60, 27, 5);
  full.shadow(s, 0, 4, 6, 0.35f);
  full.fill(s, vertical(8, hex(0xfff176), 124, hex(0xff8f00)));
  full.fill(intersect(s, ellipse(56, 44, 40, 20)), Rgba{1, 1, 1, 0.25f}, 8);
  full.fill(outline(s, 3), hex(0xb26a00));
  emit("star", full);
  empty.fill(s, hex(0x000000, 0.3f));
  empty.fill(outline(s, 3), hex(0xffffff, 0.6f));
  emit("star_empty", empty);

  icons(emit);

  Raster panel(256, 256);
  const Sdf box = roundRect(128, 128, 124, 124, 24);
  panel.fill(box, vertical(0, hex(0x263238, 0.92f), 256, hex(0x102027, 0.92f)));
  // This faint line is inset 6 pixels from the panel's edge, with a smaller corner radius to
  // follow the curve.
  panel.fill(outline(roundRect(128, 128, 118, 118, 20), 2), Rgba{1, 1, 1, 0.12f});
  emit("panel", panel);

  Raster light(256, 256);
  light.fill(box, vertical(0, hex(0xfafafa), 256, hex(0xdfe4e8)));
  light.fill(outline(box, 3), hex(0x90a4ae));
  emit("panel_light", light);

  Raster white(8, 8);
  // A constant distance of -10 puts every pixel well inside, so the square is filled to its
  // borders with no soft edge.
  white.fill([](float, float) { return -10.0f; }, kWhite);
  emit("white", white);

  // Both gauge pictures share one canvas size; laid over each other, the fill sits 4 pixels inside
  // the back on every side.
  Raster back(256, 40), fill(256, 40);
  back.fill(roundRect(128, 20, 126, 18, 18), hex(0x000000, 0.45f));
  back.fill(outline(roundRect(128, 20, 126, 18, 18), 2), Rgba{1, 1, 1, 0.4f});
  emit("gauge_back", back);
  fill.fill(roundRect(128, 20, 122, 14, 14), vertical(6, hex(0xb9f6ca), 34, hex(0x00c853)));
  emit("gauge_fill", fill);
}
