/*
 * Boils what a frame would draw down to one 64-bit number, so that two frames can be compared
 * without rendering either. One running hash is fed in a fixed order: screen, main camera,
 * sprites, lines, hitbox view, canvases, key focus, hovered button. Canvas trees are walked
 * recursively with the same hash passed by reference. Equal numbers mean the hashed inputs very
 * probably match, not that they certainly do, and a property left out here can change without
 * moving the result.
 */
#include "platform/ui/frame_signature.hpp"

#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/hitbox_view.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/focus_navigation.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"

namespace {

class Hash {
 public:
  // Each step mixes in the previous state, so order counts: the same values added in another order
  // give another result. Even a zero counts, since from state 0 it leaves the constant behind.
  void add(std::uint64_t v) { h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2); }
  // Hashes the bit pattern, so 0.0f and -0.0f count as different.
  void add(float f) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
  void add(bool b) { add(static_cast<std::uint64_t>(b ? 1 : 2)); }
  // Going through 32 bits unsigned keeps a negative from sign-extending: -1 enters as 0xffffffff.
  void add(int i) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i))); }
  // Each string is reduced to one value first, so boundaries count: "ab" then "c" differs from "a"
  // then "bc".
  void add(std::string_view s) {
    std::uint64_t x = 1469598103934665603ull;
    for (char c : s)
      x = (x ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    add(x);
  }
  void add(Vec3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  void add(Vec2 v) {
    add(v.x);
    add(v.y);
  }
  void add(Color c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  // Where the object is drawn this frame, which between fixed steps is not where it is.
  void add(const Transform& t) {
    add(t.drawnPosition());
    add(t.drawnRotation());
    add(t.lossyScale());
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0;
};

void addUiTree(const GameObject& object, Hash& h) {
  // A hidden object ends the walk for its whole subtree, so showing or hiding a panel adds or
  // removes its values.
  if (!object.activeInHierarchy()) return;
  if (const auto* rect = object.getComponent<RectTransform>()) {
    for (Vec2 corner : rect->screenRect())
      h.add(corner);
    for (const Image* image : object.getComponents<Image>()) {
      if (!image->enabled()) continue;
      h.add(image->sprite.name);
      h.add(image->color);
      h.add(image->renderedAlpha());
      h.add(image->fillAmount());
      h.add(static_cast<int>(image->fillMethod));
      h.add(image->fillOrigin);
      h.add(image->fillClockwise);
    }
    for (const TextLabel* label : object.getComponents<TextLabel>()) {
      if (!label->enabled()) continue;
      h.add(label->text);
      h.add(label->color);
      h.add(label->renderedAlpha());
      h.add(label->fontSize);
      h.add(static_cast<int>(label->align));
    }
    if (const auto* field = object.getComponent<InputField>()) {
      h.add(field->enabled());
      h.add(field->text);
      h.add(field->placeholder);
      h.add(field->focused());
    }
  }
  // Reached without a rectangle too: such an object adds nothing itself, but its children still
  // do.
  for (const GameObject* child : object.children())
    addUiTree(*child, h);
}

}  // namespace

std::uint64_t frameSignature(Engine& engine) {
  Hash h;
  h.add(engine.screen().width);
  h.add(engine.screen().height);
  if (const Camera* camera = Camera::main(engine)) {
    h.add(camera->transform());
    h.add(camera->orthographicSize);
    h.add(camera->backgroundColor);
  }
  for (const SpriteRenderer* s : engine.findAll<SpriteRenderer>()) {
    if (!s->enabled()) continue;
    h.add(s->transform());
    h.add(s->sprite.name);
    h.add(s->color);
    h.add(s->size);
    h.add(s->sortingOrder);
    h.add(s->flipX);
    h.add(s->flipY);
  }
  for (const LineRenderer* l : engine.findAll<LineRenderer>()) {
    if (!l->enabled()) continue;
    for (const Vec3& p : l->drawnWorldPoints())
      h.add(p);
    h.add(l->color);
    h.add(l->width);
    h.add(l->endAlpha);
    h.add(l->loop);
    h.add(l->sortingOrder);
  }
  if (const auto* view = engine.services().get<HitboxView>()) {
    h.add(view->shown);
    h.add(view->hasHighlight());
  }
  // The sorting order is not hashed as a number; it shows only through the sequence in which
  // canvases are visited.
  for (Canvas* canvas : rootCanvasesBackToFront(engine)) {
    h.add(canvas->scaleFactor());
    addUiTree(canvas->gameObject(), h);
  }
  // The frame round the button the keys have the focus on.
  if (const FocusNavigation* navigation = FocusNavigation::of(engine)) {
    h.add(navigation->shown());
    // shown() also requires a focus, so focused() can be dereferenced inside.
    if (navigation->shown()) {
      h.add(static_cast<std::uint64_t>(navigation->focused()->id()));
      if (const auto* rect = navigation->focused()->getComponent<RectTransform>())
        for (Vec2 corner : rect->screenRect())
          h.add(corner);
    }
  }
  // The lit button under the mouse is drawn too.
  h.add(static_cast<std::uint64_t>(
      reinterpret_cast<std::uintptr_t>(engine.pointers().hoveredButton())));
  // The hovered button went in as an address, so results are comparable only within one run of the
  // program.
  return h.value();
}
