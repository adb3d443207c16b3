// Offscreen rendering of a small scene, checked at known pixels: a sprite placed by the camera,
// a line, gauges filled half (horizontal) and a quarter (radial), and text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/runners/runtime.hpp"
#include "backends/picture/picture_io.hpp"
#include "backends/sdl/sdl_front_end.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/pointer_system.hpp"
#include "tests/support/screen_engine.hpp"

namespace {

// A 200 x 100 screen; the camera at (1, 0) with orthographicSize 5 shows x in [-9, 11] and
// y in [-5, 5], 10 pixels a world unit. Screen rows below count from the top.
constexpr const char* kScene = R"({"objects":[
  {"name":"cam","tag":"MainCamera","transform":{"position":[1,0]},
   "components":[{"kind":"Camera","orthographicSize":5,"backgroundColor":[0,0,1,1]}]},
  {"name":"square","transform":{"position":[5,2]},
   "components":[{"kind":"SpriteRenderer","size":[2,2],"color":[1,0,0,1]}]},
  {"name":"behind","transform":{"position":[5,2]},
   "components":[{"kind":"SpriteRenderer","size":[4,4],"color":[1,1,0,1],"sortingOrder":-1}]},
  {"name":"line","components":[{"kind":"LineRenderer","points":[[-8,-4.6,0],[-2,-4.6,0]],
   "width":0.4,"color":[0,1,1,1]}]},
  {"name":"Canvas","components":[{"kind":"RectTransform"},
   {"kind":"Canvas","referenceResolution":[200,100]}],"children":[
    {"name":"gauge","transform":{"position":[60,20]},"components":[
      {"kind":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[100,20]},
      {"kind":"Image","color":[0,1,0,1],"fillMethod":"Horizontal","fillAmount":0.5}]},
    {"name":"timer","transform":{"position":[-30,-30]},"components":[
      {"kind":"RectTransform","anchorMin":[1,1],"anchorMax":[1,1],"sizeDelta":[40,40]},
      {"kind":"Image","color":[1,1,1,1],"fillMethod":"Radial360","fillAmount":0.25}]},
    {"name":"label","transform":{"position":[-40,20]},"components":[
      {"kind":"RectTransform","anchorMin":[1,0],"anchorMax":[1,0],"sizeDelta":[70,36]},
      {"kind":"Text","text":"HH","fontSize":30,"color":[1,1,1,1]}]},
    {"name":"empty","transform":{"position":[40,-20]},"components":[
      {"kind":"RectTransform","anchorMin":[0,1],"anchorMax":[0,1],"sizeDelta":[70,36]},
      {"kind":"Text","text":"","fontSize":30}]}
  ]}]})";

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Shot {
  RgbaPicture picture;
  Rgb at(int x, int y) const {
    const std::uint8_t* p = &picture.pixels[static_cast<std::size_t>(y * picture.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels in the rectangle that are not the background blue.
  int drawnIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += !(at(x, y) == Rgb{0, 0, 255});
    return n;
  }
};

void checkSpritesLinesGaugesAndText(const Shot& s);

// Draws `frames` frames and returns the last: from the second frame on, the software renderer
// draws copies that did not change since the frame before from its baked textures.
Shot render(const char* scene, int frames = 1) {
  const auto owner = screenEngine(200, 100);
  Engine& engine = *owner;
  EXPECT_TRUE(engine.scenes().loadSceneFromText("render", scene));
  std::string error;
  auto view = OffscreenView::create(engine, error);
  EXPECT_TRUE(view) << error;
  for (int i = 0; i < frames; ++i)
    engine.runFrame(1.0f / 60.0f);
  Shot shot{view ? view->capture() : RgbaPicture{}};
  if (const char* dump = std::getenv("PARKING_RENDER_DUMP")) {
    std::string ignored;
    writePngFile(dump, shot.picture, ignored);
  }
  return shot;
}

TEST(OffscreenRender, SpritesLinesGaugesAndText) {
  for (int frames : {1, 3}) {
    SCOPED_TRACE(testing::Message() << frames << " frames");
    checkSpritesLinesGaugesAndText(render(kScene, frames));
  }
}

// Real levels and the menus look the same, to a level or two of each colour, once their copies
// are baked as on the first drawing (the view is made late, so its first drawing bakes nothing).
TEST(OffscreenRender, LaterFramesMatchTheFirst) {
  for (const char* scene : {"level_1", "level_21", "menu", "level_select"}) {
    SCOPED_TRACE(scene);
    const auto owner = screenEngine(1280, 720);
    Engine& engine = *owner;
    ASSERT_TRUE(engine.scenes().loadScene(scene));
    for (int i = 0; i < 120; ++i)  // past the menus' fades
      engine.runFrame(1.0f / 60.0f);
    std::string error;
    auto view = OffscreenView::create(engine, error);
    ASSERT_TRUE(view) << error;
    const RgbaPicture first = view->capture();
    view->redraw();
    view->redraw();
    const RgbaPicture later = view->capture();
    ASSERT_EQ(first.pixels.size(), later.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < first.pixels.size(); i += 4)
      for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(first.pixels[i + c] - later.pixels[i + c]) > 2) {
          ++differing;
          break;
        }
    EXPECT_EQ(differing, 0);
  }
}

void checkSpritesLinesGaugesAndText(const Shot& s) {
  ASSERT_EQ(s.picture.width, 200);
  ASSERT_EQ(s.picture.height, 100);
  const Rgb red{255, 0, 0}, yellow{255, 255, 0}, blue{0, 0, 255}, green{0, 255, 0};

  // The red square spans world x 4..6, y 1..3: pixels 130..150 across, rows 20..40.
  EXPECT_EQ(s.at(140, 30), red);
  EXPECT_EQ(s.at(131, 21), red);
  EXPECT_EQ(s.at(148, 38), red);
  // The yellow one behind it (sorting order -1) shows only around it.
  EXPECT_EQ(s.at(125, 30), yellow);
  EXPECT_EQ(s.at(140, 15), yellow);
  EXPECT_EQ(s.at(115, 30), blue);

  // The line at y = -4.6 from x -8 to -2: row 96, columns 10..70, 4 pixels thick.
  EXPECT_EQ(s.at(40, 96), (Rgb{0, 255, 255}));
  EXPECT_EQ(s.at(40, 92), blue);
  EXPECT_EQ(s.at(75, 96), blue);

  // The gauge spans x 10..110, rows 70..90; half filled from the left.
  EXPECT_EQ(s.at(12, 80), green);
  EXPECT_EQ(s.at(58, 80), green);
  EXPECT_EQ(s.at(62, 80), blue);
  EXPECT_EQ(s.at(105, 80), blue);

  // The timer spans x 150..190, rows 10..50, centre (170, 30). A quarter from the bottom,
  // clockwise, is the lower-left quarter.
  EXPECT_EQ(s.at(160, 40), (Rgb{255, 255, 255}));
  EXPECT_EQ(s.at(180, 40), blue);
  EXPECT_EQ(s.at(160, 20), blue);
  EXPECT_EQ(s.at(180, 20), blue);

  // "HH" is drawn in its rectangle (x 125..195, rows 62..98).
  const int text = s.drawnIn(125, 62, 195, 98);
  EXPECT_GT(text, 100);
  EXPECT_LT(text, 70 * 36 / 2) << "glyphs, not a filled box";
  EXPECT_EQ(s.drawnIn(5, 2, 75, 38), 0) << "the empty label draws nothing";
}

TEST(OffscreenRender, MissingSpritesDrawPlainAndBadNamesAreRefused) {
  const Shot s = render(R"({"objects":[
    {"name":"cam","components":[{"kind":"Camera","orthographicSize":5,
     "backgroundColor":[0,0,1,1]}]},
    {"name":"a","transform":{"position":[-5,0]},
     "components":[{"kind":"SpriteRenderer","sprite":"no_such_sprite","size":[2,2]}]},
    {"name":"b","transform":{"position":[5,0]},
     "components":[{"kind":"SpriteRenderer","sprite":"../../etc/passwd","size":[2,2]}]}]})");
  EXPECT_EQ(s.at(50, 50), (Rgb{255, 255, 255}));
  EXPECT_EQ(s.at(150, 50), (Rgb{255, 255, 255}));
}

TEST(OffscreenRender, GeneratedSpriteShowsItsPicture) {
  const Shot s = render(R"({"objects":[
    {"name":"cam","components":[{"kind":"Camera","orthographicSize":5,
     "backgroundColor":[0,0,1,1]}]},
    {"name":"star","components":[{"kind":"SpriteRenderer","sprite":"star","size":[8,8]}]}]})");
  // A gold star in the middle, the background at its corners.
  const Rgb centre = s.at(100, 52);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 120);
  EXPECT_LT(centre.b, 100);
  EXPECT_EQ(s.at(62, 12), (Rgb{0, 0, 255}));
}

}  // namespace

namespace {

// A resting mouse lights the button under it, in the button's own shape, and nothing else;
// moved away, the screen is as before. A held mouse shows no hover.
TEST(OffscreenRender, TheButtonUnderARestingMouseIsLit) {
  const auto owner = screenEngine(1280, 720);
  Engine& engine = *owner;
  ASSERT_TRUE(engine.scenes().loadScene("menu"));
  for (int i = 0; i < 120; ++i)  // past the menu's fades
    engine.runFrame(1.0f / 60.0f);
  std::string error;
  auto view = OffscreenView::create(engine, error);
  ASSERT_TRUE(view) << error;
  const RgbaPicture plain = view->capture();
  const Vec2 play = PointerSystem::centreOf(*engine.find("playButton"));
  const auto brightness = [&](const RgbaPicture& p, Vec2 at) {
    const std::size_t x = static_cast<std::size_t>(at.x);
    const std::size_t y = static_cast<std::size_t>(720.0f - at.y);
    const std::size_t i = (y * 1280 + x) * 4 + 0;
    return p.pixels[i] + p.pixels[i + 1] + p.pixels[i + 2];
  };
  engine.pointers().setHover(play);
  ASSERT_EQ(engine.pointers().hoveredButton(), engine.find("playButton"));
  view->redraw();
  const RgbaPicture lit = view->capture();
  EXPECT_GT(brightness(lit, play), brightness(plain, play) + 20);
  const Vec2 corner{5.0f, 5.0f};  // the background, far from any button
  EXPECT_EQ(brightness(lit, corner), brightness(plain, corner));

  engine.pointers().setHover(std::nullopt);
  view->redraw();
  const RgbaPicture after = view->capture();
  int differing = 0;  // to a level or two of each colour, as baked copies draw
  for (std::size_t i = 0; i < plain.pixels.size(); ++i)
    if (std::abs(plain.pixels[i] - after.pixels[i]) > 2) ++differing;
  EXPECT_EQ(differing, 0);

  engine.pointers().setHover(play);
  engine.pointers().push({0, PointerPhase::Down, play});
  engine.runFrame(1.0f / 60.0f);
  EXPECT_EQ(engine.pointers().hoveredButton(), nullptr) << "a held mouse presses, not hovers";
}

}  // namespace
