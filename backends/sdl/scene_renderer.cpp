/*
 * Draws one frame through an SDL renderer: the camera's background, sprites and lines by sorting
 * order, collider outlines, then the canvases back to front and the focus frame. Positions stay in
 * screen pixels with y up until toTarget or clipRectOf turns them to SDL's y down. Upright
 * pictures go through copy, which may use a baked texture on the software renderer; lines,
 * outlines and turned or radially filled images become triangles. The clip rectangle set while
 * walking the UI tree is also read by copy, and the text and baked caches are told of the frame's
 * end after the last draw.
 */
#include "backends/sdl/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/hitbox_view.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/picture_sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/focus_navigation.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_panel.hpp"
#include "platform/ui/text_label.hpp"

namespace {

// The alpha comes separately and c.a is ignored, so callers can pass a faded one. Values are
// clamped, then rounded: 0.5 becomes 128.
SDL_Color toSdl(Color c, float alpha) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(mathf::clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(alpha)};
}

// A point inside a quad given by its corners (lower-left, upper-left, upper-right, lower-right)
// at u across and v up.
Vec2 inQuad(const std::array<Vec2, 4>& q, float u, float v) {
  // Goes u along the bottom and top edges, then v between those two points, so it also holds for
  // turned or mirrored rectangles.
  const Vec2 bottom = q[0] + (q[3] - q[0]) * u;
  const Vec2 top = q[1] + (q[2] - q[1]) * u;
  return bottom + (top - bottom) * v;
}

// The part of the unit square an image's fill shows, as a convex polygon of (u, v) points.
std::vector<Vec2> fillPolygon(const Image& image) {
  const float f = image.fillAmount();
  const int origin = image.fillOrigin;
  switch (image.fillMethod) {
    case Image::FillMethod::None:
      return {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    case Image::FillMethod::Horizontal: {
      // Origin 1 fills from the right: a fill of 0.25 covers u from 0.75 to 1, otherwise from 0 to
      // 0.25. The corner order matters, as blitImage takes points 0 and 2 as opposite corners.
      const float a = origin == 1 ? 1.0f - f : 0.0f, b = origin == 1 ? 1.0f : f;
      return {{a, 0}, {a, 1}, {b, 1}, {b, 0}};
    }
    case Image::FillMethod::Vertical: {
      const float a = origin == 1 ? 1.0f - f : 0.0f, b = origin == 1 ? 1.0f : f;
      return {{0, a}, {0, b}, {1, b}, {1, a}};
    }
    case Image::FillMethod::Radial360:
      break;
  }
  // No points for an empty fill; drawImage skips polygons of fewer than three.
  if (f <= 0.0f) return {};
  // Origins: 0 bottom, 1 right, 2 top, 3 left; angles in degrees, counter-clockwise from +u.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kStart[std::clamp(origin, 0, 3)];
  // Clockwise sweeps are negative. Origin 2 with a clockwise fill of 0.25 starts at 90 degrees and
  // ends at 0, with the corner at 45 between them: centre, (0.5, 1), (1, 1), (1, 0.5), the upper
  // right quarter.
  const float sweep = 360.0f * f * (image.fillClockwise ? -1.0f : 1.0f);
  std::vector<float> angles{start};
  // The square's corners inside the sweep keep the edges straight.
  for (int k = -8; k <= 8; ++k) {
    // The corners run from -675 to 765 degrees, which covers each start plus a full turn either
    // way. The strict comparisons below leave out a corner that is itself the start or the end, so
    // no point is doubled.
    const float corner = 45.0f + 90.0f * static_cast<float>(k);
    const float rel = corner - start;
    if ((sweep > 0 && rel > 0 && rel < sweep) || (sweep < 0 && rel < 0 && rel > sweep))
      angles.push_back(corner);
  }
  // The start stays first; the corners follow in the direction of the sweep, falling when it is
  // clockwise.
  std::sort(angles.begin() + 1, angles.end(),
            [sweep](float a, float b) { return sweep > 0 ? a < b : a > b; });
  angles.push_back(start + sweep);
  // The centre comes first because drawImage fans its triangles from point 0, which also covers
  // sweeps of more than half a turn.
  std::vector<Vec2> poly{{0.5f, 0.5f}};
  for (float a : angles) {
    const float r = a * kDeg2Rad;
    const Vec2 d{std::cos(r), std::sin(r)};
    // Dividing by the larger component pushes the direction out to the square's border: 30 degrees
    // gives (0.866, 0.5), which lands on (1, 0.789).
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    poly.push_back({0.5f + 0.5f * d.x / m, 0.5f + 0.5f * d.y / m});
  }
  return poly;
}

// One entry of drawWorld's sorted list: exactly one of sprite and line is set, the other is null.
struct WorldItem {
  int order;
  const SpriteRenderer* sprite;
  const LineRenderer* line;
};

}  // namespace

namespace {

// A failed query counts as not software, and copy then never asks for baked textures.
bool softwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Engine& engine)
    : renderer_(renderer),
      engine_(engine),
      software_(softwareRenderer(renderer)),
      baked_(renderer),
      textures_(renderer, engine.config()),
      text_(renderer) {
  // Baked copies are keyed by the source texture's address. Both caches pass on the textures they
  // free, or a new texture at the same address could be drawn with an old picture's copy. The hook
  // holds this, so the renderer must stay where it was built.
  auto forget = [this](SDL_Texture* texture) { baked_.forget(texture); };
  textures_.onFree = forget;
  text_.onFree = forget;
}

// Flips y: on a screen 720 high, y 100 from the bottom becomes 620 from the top.
SDL_FPoint SceneRenderer::toTarget(Vec2 screen) const {
  return {screen.x, static_cast<float>(engine_.screen().height) - screen.y};
}

void SceneRenderer::render() {
  Camera* camera = Camera::main(engine_);
  // Without a camera the screen is cleared to black and the UI is still drawn.
  const SDL_Color bg = camera ? toSdl(camera->backgroundColor, 1.0f) : SDL_Color{0, 0, 0, 255};
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  if (camera) {
    drawWorld(*camera);
    drawHitboxes(*camera);
  }
  // Read once before the walk, so the whole UI of a frame agrees on one hovered button; drawUiTree
  // compares addresses with it.
  hovered_ = engine_.pointers().hoveredButton();
  for (Canvas* canvas : rootCanvasesBackToFront(engine_))
    drawUiTree(canvas->gameObject(), *canvas);
  drawFocus();
  text_.endFrame();
  // This moves the frame count on which baking depends, so it must run once per frame and after
  // all copies: two equal copies within one frame must not count as two frames.
  baked_.endFrame();
}

// A bright frame round the button that the keyboard or gamepad has the focus on, over all UI.
void SceneRenderer::drawFocus() {
  const FocusNavigation* navigation = FocusNavigation::of(engine_);
  if (!navigation || !navigation->shown()) return;
  const auto* rect = navigation->focused()->getComponent<RectTransform>();
  if (!rect) return;
  const auto q = rect->screenRect();
  const Vec2 centre = (q[0] + q[2]) * 0.5f;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 255, 214, 0, 235);
  // Five outlines, each pushing the corners 3 to 7 pixels further from the centre along the
  // diagonals: a corner 50 pixels out is drawn at 53, 54 and so on to 57.
  for (float grow = 3.0f; grow <= 7.0f; grow += 1.0f) {
    SDL_FPoint ring[5];
    for (int i = 0; i < 4; ++i) {
      Vec2 d = q[static_cast<std::size_t>(i)] - centre;
      const float len = d.length();
      if (len > 0.0f) d = d * ((len + grow) / len);
      ring[i] = toTarget(centre + d);
    }
    // The fifth point repeats the first to close the outline.
    ring[4] = ring[0];
    SDL_RenderDrawLinesF(renderer_, ring, 5);
  }
}

void SceneRenderer::drawWorld(const Camera& camera) {
  std::vector<WorldItem> items;
  // Sprites are gathered before lines and the sort is stable, so at equal order a line lies over a
  // sprite.
  for (SpriteRenderer* s : engine_.findAll<SpriteRenderer>())
    if (s->enabled()) items.push_back({s->sortingOrder, s, nullptr});
  for (LineRenderer* l : engine_.findAll<LineRenderer>())
    if (l->enabled()) items.push_back({l->sortingOrder, nullptr, l});
  // Equal orders keep hierarchy order: later objects on top.
  std::stable_sort(items.begin(), items.end(),
                   [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
  for (const WorldItem& item : items) {
    if (item.sprite) drawSprite(*item.sprite, camera);
    if (item.line) drawLine(*item.line, camera);
  }
}

void SceneRenderer::drawSprite(const SpriteRenderer& sprite, const Camera& camera) {
  const Transform& t = sprite.transform();
  const float perPixel = camera.worldPerPixel();
  // Also keeps the divisions below from a zero scale.
  if (perPixel <= 0.0f || sprite.color.a <= 0.0f) return;
  const Vec3 scale = t.lossyScale();
  // Size in pixels: 2 units at scale -1.5 and 0.01 units per pixel give 300. The sign is dropped
  // here and comes back as a flip below.
  const float w = sprite.size.x * std::fabs(scale.x) / perPixel;
  const float h = sprite.size.y * std::fabs(scale.y) / perPixel;
  const SDL_FPoint centre = toTarget(camera.worldToScreenPoint(t.drawnPosition()).xy());
  // Nothing to draw when the sprite's bounding circle is off the screen.
  const float reach = 0.5f * std::sqrt(w * w + h * h);
  const Screen& screen = engine_.screen();
  if (centre.x + reach < 0.0f || centre.y + reach < 0.0f ||
      centre.x - reach > static_cast<float>(screen.width) ||
      centre.y - reach > static_cast<float>(screen.height))
    return;
  // A blit (rotated when needed) is much cheaper than textured triangles, above all in software.
  // The pivot (the centre unless the sprite was made with another) sits on the object.
  const Vec2 pivot = sprite.sprite.picture ? sprite.sprite.picture->pivot : Vec2{0.5f, 0.5f};
  // The pivot counts from the bottom, SDL's turning point from the top. A 40x80 sprite with pivot
  // (0.5, 0) gets (20, 80), so it stands on the object's position and turns about that point.
  const SDL_FPoint turn{w * pivot.x, h * (1.0f - pivot.y)};
  const SDL_FRect dst{centre.x - turn.x, centre.y - turn.y, w, h};
  int flip = SDL_FLIP_NONE;
  // A flip and a negative scale cancel each other, so the sprite is mirrored only when exactly one
  // of them holds.
  if (sprite.flipX != (scale.x < 0.0f)) flip |= SDL_FLIP_HORIZONTAL;
  if (sprite.flipY != (scale.y < 0.0f)) flip |= SDL_FLIP_VERTICAL;
  // SDL turns clockwise for positive angles, the world counter-clockwise, hence the minus; the
  // camera's own turn is taken off first.
  const double angle = -(t.drawnRotation() - camera.transform().rotation());
  SDL_Texture* texture = textures_.get(sprite.sprite);
  const SDL_Color c = toSdl(sprite.color, sprite.color.a);
  // Whole turns such as 360 or -720 look unturned and can go through copy, where a baked texture
  // may serve them.
  if (std::fmod(std::fabs(angle), 360.0) == 0.0 && flip == SDL_FLIP_NONE) {
    copy(texture, nullptr, dst, c);
    return;
  }
  // Tint, alpha and blend mode stay on a texture between draws, and sprites can share one, so this
  // draw sets all three itself.
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);  // turned corners are see-through
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &turn,
                    static_cast<SDL_RendererFlip>(flip));
}

void SceneRenderer::copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                         SDL_Color colour) {
  // An opaque texture at full alpha needs no blending and can simply overwrite what lies below.
  const bool blend = colour.a < 255 || !textures_.opaque(texture);
  // A copy the clip cuts is drawn directly: SDL's scaler samples a cut copy from another
  // origin than a baked one, and a tile sliding past the clip's edge changes every frame anyway.
  const bool cut =
      clip_ && !(dst.x >= static_cast<float>(clip_->x) && dst.y >= static_cast<float>(clip_->y) &&
                 dst.x + dst.w <= static_cast<float>(clip_->x + clip_->w) &&
                 dst.y + dst.h <= static_cast<float>(clip_->y + clip_->h));
  if (software_ && !cut) {
    int width = 0, height = 0;
    if (src) {
      width = src->w;
      height = src->h;
    } else {
      SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    }
    // The software renderer cuts a copy's rectangle to whole pixels by truncation.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    // Already 1:1 and untinted, so a baked copy would gain nothing.
    const bool plain = width == w && height == h && colour.r == 255 && colour.g == 255 &&
                       colour.b == 255 && colour.a == 255;
    // Null in the first frame a copy is seen, for an empty size or when baking fails; the direct
    // draw below then takes over.
    if (SDL_Texture* baked = plain ? nullptr : baked_.get(texture, src, w, h, colour)) {
      // The tint and alpha are already in the baked pixels, so no modulation is set here. The
      // target uses the truncated size to stay 1:1: a width of 100.7 is baked and drawn as 100.
      SDL_SetTextureBlendMode(baked, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyF(renderer_, baked, nullptr, &at);
      return;
    }
  }
  // All three are set afresh, because baking leaves its own tint on the source and its blending
  // switched off.
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  SDL_RenderCopyF(renderer_, texture, src, &dst);
}

void SceneRenderer::drawLine(const LineRenderer& line, const Camera& camera) {
  const std::vector<Vec3> world = line.drawnWorldPoints();
  std::vector<Vec2> pts;
  pts.reserve(world.size());
  for (const Vec3& p : world)
    pts.push_back(camera.worldToScreenPoint(p).xy());
  const float perPixel = camera.worldPerPixel();
  // Half the width in pixels: 0.1 units at 0.01 units per pixel give 5. Without a usable scale the
  // line is one pixel wide.
  const float half = perPixel > 0 ? line.width * 0.5f / perPixel : 0.5f;
  drawStrip(std::move(pts), half, line.color, line.endAlpha, line.loop);
}

void SceneRenderer::drawHitboxes(const Camera& camera) {
  HitboxView* view = engine_.services().get<HitboxView>();
  auto* world = engine_.services().get<PhysicsWorld2D>();
  // A highlight is drawn even while the view itself is switched off.
  if (!view || !world || (!view->shown && !view->hasHighlight())) return;
  outlines_.clear();
  world->outlines(outlines_);
  const float half = HitboxView::kLinePixels * 0.5f;
  // The highlighted pair goes on top of everything else.
  for (bool highlighted : {false, true})
    for (const ColliderOutline& o : outlines_) {
      // The first pass takes the plain outlines, and only when the view is shown; the second takes
      // the highlighted ones.
      if (view->isHighlighted(o.collider) != highlighted || (!highlighted && !view->shown))
        continue;
      // Box2D has the outline where the body is; it is drawn with the body's drawn pose.
      const Transform& body = o.collider->transform();
      std::vector<Vec2> pts;
      pts.reserve(o.points.size());
      for (Vec2 p : o.points) {
        // Into the body's own space by its physics pose, then out by its drawn pose: for an
        // unturned body at x 2.0 drawn at 1.9, an outline point at 2.5 moves to 2.4.
        const Vec3 drawn = body.drawnTransformPoint(body.inverseTransformPoint({p.x, p.y, 0.0f}));
        pts.push_back(camera.worldToScreenPoint(drawn).xy());
      }
      const Color colour = highlighted ? HitboxView::kHighlightColor
                           : o.trigger ? HitboxView::kTriggerColor
                                       : HitboxView::kSolidColor;
      drawStrip(std::move(pts), highlighted ? half * 2.0f : half, colour, 1.0f, true);
    }
}

void SceneRenderer::drawStrip(std::vector<Vec2> screenPoints, float halfWidth, Color color,
                              float endAlpha, bool closed) {
  // Points without repeats, so that every piece has a direction.
  std::vector<Vec2> pts;
  pts.reserve(screenPoints.size());
  for (Vec2 s : screenPoints)
    if (pts.empty() || (s - pts.back()).length() > 1e-3f) pts.push_back(s);
  const bool loop = closed && pts.size() > 2;
  // A closed list may end on its own first point; kept, it would make a closing piece of no
  // length, which normalOf cannot divide by.
  if (loop && (pts.front() - pts.back()).length() <= 1e-3f) pts.pop_back();
  if (pts.size() < 2) return;
  // At least one pixel wide in all, so thin lines do not vanish.
  const float half = std::max(0.5f, halfWidth);
  const std::size_t n = pts.size();
  // The unit normal to the left of the piece with y up: direction (1, 0) gives (0, 1). The two
  // points must differ, which the filtering above sees to.
  auto normalOf = [&](std::size_t from, std::size_t to) {
    const Vec2 d = pts[to] - pts[from];
    const float len = d.length();
    return Vec2{-d.y / len, d.x / len};
  };
  // One strip: each point gets a left and a right vertex on the mitred bisector of its pieces,
  // so translucent lines have no overlaps. The alpha fades evenly from color.a to
  // color.a × endAlpha along the points.
  std::vector<SDL_Vertex> v;
  v.reserve(2 * (n + 1));
  for (std::size_t i = 0; i < n; ++i) {
    const bool first = i == 0, lastPoint = i + 1 == n;
    Vec2 offset;
    // An open end has only one piece, so it is cut square to it.
    if (!loop && first) {
      offset = normalOf(0, 1) * half;
    } else if (!loop && lastPoint) {
      offset = normalOf(n - 2, n - 1) * half;
    } else {
      const Vec2 in = normalOf((i + n - 1) % n, i), out = normalOf(i, (i + 1) % n);
      Vec2 mid = in + out;
      const float len = mid.length();
      // When the line turns straight back the two normals cancel and there is no bisector; the
      // outgoing normal stands in.
      mid = len > 1e-4f ? mid / len : out;
      // Sharp corners would make long spikes: the mitre is held to four half widths.
      const float cosine = std::max(0.25f, mid.x * in.x + mid.y * in.y);
      // Dividing by the cosine keeps the width even through the corner: 1 half width on a straight
      // run, about 1.41 at a right angle, 4 at the limit.
      offset = mid * (half / cosine);
    }
    // An open line of 5 points gets 0, 0.25 up to 1. A loop of 4 gets 0 to 0.75, and the closing
    // vertices below carry the end.
    const float t = static_cast<float>(i) / static_cast<float>(loop ? n : n - 1);
    const SDL_Color colour = toSdl(color, color.a * mathf::lerp(1.0f, endAlpha, t));
    // Left vertex first, then right: the indices below count on this order. The texture point is
    // the middle of the white texture, so only the vertex colour shows.
    v.push_back({toTarget(pts[i] + offset), colour, {0.5f, 0.5f}});
    v.push_back({toTarget(pts[i] - offset), colour, {0.5f, 0.5f}});
  }
  if (loop) {
    // The closing piece ends on the first point's vertices, in the end colour.
    const SDL_Color end = toSdl(color, color.a * endAlpha);
    v.push_back({v[0].position, end, {0.5f, 0.5f}});
    v.push_back({v[1].position, end, {0.5f, 0.5f}});
  }
  std::vector<int> idx;
  // One piece between neighbouring vertex pairs: 4 points make 3 pieces when open, and 4 as a loop
  // thanks to the extra pair.
  const int pieces = static_cast<int>(v.size() / 2) - 1;
  idx.reserve(static_cast<std::size_t>(pieces) * 6);
  for (int i = 0; i < pieces; ++i) {
    const int a = 2 * i;
    idx.insert(idx.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
  }
  SDL_SetTextureBlendMode(textures_.white(), SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, textures_.white(), v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void SceneRenderer::drawUiTree(const GameObject& object, const Canvas& canvas) {
  // Returning here hides the whole subtree, children included.
  if (!object.activeInHierarchy()) return;
  if (const auto* rect = object.getComponent<RectTransform>()) {
    // Canvas units to pixels, times the element's own scale below the canvas (a canvas placed
    // in front of a camera carries its world scale on its root, already in scaleFactor).
    const float rootScale = canvas.gameObject().transform().lossyScale().y;
    // With a root scale of 2 and an element scale of 3, text is sized by scaleFactor times 1.5.
    // Images do not use this, as their corners are already in pixels.
    const float scale = canvas.scaleFactor() *
                        std::fabs(rootScale != 0.0f ? object.transform().lossyScale().y / rootScale
                                                    : object.transform().lossyScale().y);
    const bool hovered = &object == hovered_;
    for (const Image* image : object.getComponents<Image>())
      if (image->enabled()) {
        drawImage(*image, *rect);
        // Lit before the labels are drawn, so the button's text is not brightened.
        if (hovered) lightImage(*image, *rect);
      }
    for (const TextLabel* label : object.getComponents<TextLabel>())
      if (label->enabled())
        drawText(label->text, static_cast<int>(std::lround(label->fontSize * scale)),
                 static_cast<int>(label->align),
                 Color{label->color.r, label->color.g, label->color.b, label->renderedAlpha()},
                 *rect, 0.0f);
    if (const auto* field = object.getComponent<InputField>())
      if (field->enabled()) drawInputField(*field, *rect, canvas);
  }
  const ScrollPanel* panel = object.getComponent<ScrollPanel>();
  const bool clipping = panel && panel->clipContent && object.getComponent<RectTransform>();
  // The clip is set after the panel's own images and text, so it cuts only the children. The outer
  // clip is kept to be put back for the panel's siblings.
  const std::optional<SDL_Rect> outer = clip_;
  if (clipping) {
    SDL_Rect inner = clipRectOf(*object.getComponent<RectTransform>());
    // A nested panel shows only what both clips allow: outer 0 to 100 and inner 50 to 150 leave 50
    // to 100.
    if (outer) SDL_IntersectRect(&*outer, &inner, &inner);
    clip_ = inner;
    SDL_RenderSetClipRect(renderer_, &inner);
  }
  for (const GameObject* child : object.children())
    drawUiTree(*child, canvas);
  if (clipping) {
    clip_ = outer;
    // Null switches clipping off again once the outermost panel is done.
    SDL_RenderSetClipRect(renderer_, outer ? &*outer : nullptr);
  }
}

// The renderer's pixels (y down) that an upright rectangle covers.
SDL_Rect SceneRenderer::clipRectOf(const RectTransform& rect) const {
  // A turned rectangle gets the upright box around its corners.
  const auto q = rect.screenRect();
  float left = q[0].x, right = q[0].x, bottom = q[0].y, top = q[0].y;
  for (const Vec2& p : q) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  const float height = static_cast<float>(engine_.screen().height);
  const int x = static_cast<int>(std::lround(left));
  const int y = static_cast<int>(std::lround(height - top));
  // The size is the difference of rounded edges, not a rounded size: edges at 10.4 and 20.6 give x
  // 10 and width 11, and rectangles that touch share their edge.
  return {x, y, static_cast<int>(std::lround(right)) - x,
          static_cast<int>(std::lround(height - bottom)) - y};
}

// The button under a resting mouse shows it: its images drawn once more, added at a fifth of
// their tint (upright images only; a turned one is left as it is).
void SceneRenderer::lightImage(const Image& image, const RectTransform& rect) {
  constexpr float kLight = 0.22f;
  const float alpha = image.renderedAlpha();
  if (alpha <= 0.0f) return;
  const Color c = image.color;
  // Only the colour is dimmed, as additive blending multiplies by the alpha itself. A white tint
  // adds 56 to each channel at full alpha.
  blitImage(image, rect.screenRect(),
            toSdl(Color{c.r * kLight, c.g * kLight, c.b * kLight, c.a}, alpha), true);
}

void SceneRenderer::drawImage(const Image& image, const RectTransform& rect) {
  const float alpha = image.renderedAlpha();
  if (alpha <= 0.0f) return;
  const auto corners = rect.screenRect();
  const SDL_Color colour = toSdl(image.color, alpha);
  // True also when there was nothing to show; only turned, mirrored, flat or radially filled
  // images go on to triangles.
  if (blitImage(image, corners, colour)) return;
  const std::vector<Vec2> poly = fillPolygon(image);
  if (poly.size() < 3) return;
  std::vector<SDL_Vertex> v;
  for (Vec2 uv : poly)
    v.push_back({toTarget(inQuad(corners, uv.x, uv.y)), colour, {uv.x, 1.0f - uv.y}});
  std::vector<int> idx;
  // A fan from point 0: five points give 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i)
    idx.insert(idx.end(), {0, i, i + 1});
  SDL_Texture* texture = textures_.get(image.sprite);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

bool SceneRenderer::blitImage(const Image& image, const std::array<Vec2, 4>& q, SDL_Color colour,
                              bool lit) {
  if (image.fillMethod == Image::FillMethod::Radial360) return false;
  // Upright: lower-left, upper-left, upper-right, lower-right with straight edges, not mirrored.
  constexpr float kSlack = 0.01f;
  if (std::fabs(q[0].x - q[1].x) > kSlack || std::fabs(q[2].x - q[3].x) > kSlack ||
      std::fabs(q[0].y - q[3].y) > kSlack || std::fabs(q[1].y - q[2].y) > kSlack ||
      !(q[3].x > q[0].x) || !(q[1].y > q[0].y))
    return false;
  // The fill's part of the unit square: (u0, v0) to (u1, v1), v up.
  const std::vector<Vec2> part = fillPolygon(image);
  const float u0 = part[0].x, v0 = part[0].y, u1 = part[2].x, v1 = part[2].y;
  // An empty fill counts as handled, so drawImage does not try triangles.
  if (!(u1 > u0) || !(v1 > v0)) return true;
  const float width = q[3].x - q[0].x, height = q[1].y - q[0].y;
  // The upper-left corner of the filled part. For a rectangle 100 high from y 200 with its lower
  // quarter filled, the top is at 225, which is 495 on a screen 720 high.
  const SDL_FPoint top = toTarget({q[0].x + u0 * width, q[0].y + v1 * height});
  const SDL_FRect dst{top.x, top.y, (u1 - u0) * width, (v1 - v0) * height};
  SDL_Texture* texture = textures_.get(image.sprite);
  // Plain white needs no sampling: a filled rectangle in the tint looks the same.
  if (texture == textures_.white()) {
    SDL_SetRenderDrawBlendMode(renderer_, lit              ? SDL_BLENDMODE_ADD
                                          : colour.a < 255 ? SDL_BLENDMODE_BLEND
                                                           : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const auto texel = [](float f, int size) {
    return static_cast<int>(std::lround(f * static_cast<float>(size)));
  };
  // Texture rows run down, so v is turned over: the lower quarter of a 64 pixel high picture
  // starts at row 48 and is 16 high.
  const SDL_Rect src{texel(u0, tw), texel(1.0f - v1, th), texel(u1, tw) - texel(u0, tw),
                     texel(1.0f - v0, th) - texel(1.0f - v1, th)};
  // A sliver of less than half a texel can round to nothing: a fill of 0.005 across 64 texels is
  // 0.32.
  if (src.w <= 0 || src.h <= 0) return true;
  if (lit) {  // added over the drawn image: its own shape, lighter
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    return true;
  }
  // The lit case returns before this because copy chooses the blend mode itself and knows no
  // additive one.
  copy(texture, &src, dst, colour);
  return true;
}

void SceneRenderer::drawText(const std::string& text, int pixelSize, int align, Color colour,
                             const RectTransform& rect, float padding) {
  if (text.empty() || colour.a <= 0.0f) return;
  const auto c = rect.screenRect();
  const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}) + padding;
  const float right = std::max({c[0].x, c[1].x, c[2].x, c[3].x}) - padding;
  const float top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  const float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  std::vector<TextCache::Line> lines;
  std::istringstream in(text);
  float total = 0;
  for (std::string part; std::getline(in, part);) {
    // An empty line is measured as a space so that it keeps its height. The colour is not passed
    // to the cache; copy applies it as a tint.
    TextCache::Line line = text_.get(part.empty() ? " " : part, pixelSize);
    lines.push_back(line);
    total += static_cast<float>(line.height);
  }
  const SDL_Color tint = toSdl(colour, colour.a);
  // Lines stack down from the top of a block centred in the rectangle.
  float y = static_cast<float>(engine_.screen().height) - (top + bottom) * 0.5f - total * 0.5f;
  for (const TextCache::Line& line : lines) {
    if (line.texture) {
      const float w = static_cast<float>(line.width);
      const float x = align == static_cast<int>(TextLabel::TextAlign::Left) ? left
                      : align == static_cast<int>(TextLabel::TextAlign::Right)
                          ? right - w
                          : (left + right - w) * 0.5f;
      // Whole pixels keep the glyphs sharp, as the texture is drawn at its own size.
      const SDL_FRect dst{std::round(x), std::round(y), w, static_cast<float>(line.height)};
      copy(line.texture, nullptr, dst, tint);
    }
    // Moves on even when a line has no texture, so the later ones keep their places.
    y += static_cast<float>(line.height);
  }
}

void SceneRenderer::drawInputField(const InputField& field, const RectTransform& rect,
                                   const Canvas& canvas) {
  const auto c = rect.screenRect();
  const float height = std::fabs(c[1].y - c[0].y);
  // Text is half as high as the field, and at least 1 so that a flattened field does not ask for
  // size 0.
  const int size = std::max(1, static_cast<int>(std::lround(height * 0.5f)));
  const float pad = 10.0f * canvas.scaleFactor();
  const bool empty = field.text.empty();
  const std::string caret = field.focused() ? "|" : "";
  // The placeholder shows only while the field is empty and unfocused; a focused empty field shows
  // just the caret, which always stands at the end of the text.
  const std::string shown = empty && !field.focused() ? field.placeholder : field.text + caret;
  const Color colour =
      empty && !field.focused() ? Color{0.2f, 0.2f, 0.2f, 0.5f} : Color{0.1f, 0.1f, 0.1f, 1.0f};
  drawText(shown, size, static_cast<int>(TextLabel::TextAlign::Left), colour, rect, pad);
}
