// UI components: image fill and cross-fade, canvas scaling and anchored layout, hit testing and
// the routing of pointer down, drag and up, clicks, scroll drags and input fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_event_trigger.hpp"
#include "platform/ui/scroll_panel.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/ui_fixture.hpp"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- image fill and cross-fade ----

TEST(ImageFill, KeptWithinZeroAndOne) {
  UiWorld w;
  Image& image = w.engine->createObject("gauge").addComponent<Image>();
  EXPECT_EQ(image.fillAmount(), 1.0f);
  const struct {
    float set, expected;
  } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f},
               {kNaN, 0.0f},   {kInf, 1.0f},  {-kInf, 0.0f}};
  for (const auto& c : cases) {
    image.setFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
  }
}

TEST(ImageFill, SceneOperationClampsToo) {
  UiWorld w;
  Image& image = w.engine->createObject("gauge").addComponent<Image>();
  const ComponentKind* kind = w.registry.find("Image");
  ASSERT_NE(kind, nullptr);
  const auto ops = kind->operationsNamed("setFillAmount");
  ASSERT_EQ(ops.size(), 1u);
  ops[0]->invoke(image, 3.0f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
}

TEST(CrossFade, FollowsScaledTimeAndStopsAtTimeScaleZero) {
  UiWorld w;
  Image& image = w.engine->createObject("fader").addComponent<Image>();
  image.color.a = 0.5f;
  image.setAlpha(0.0f);
  image.crossFadeAlpha(1.0f, 1.0f, false);
  w.frame(0.25f);
  EXPECT_NEAR(image.crossFadeValue(), 0.25f, 1e-5f);
  EXPECT_NEAR(image.renderedAlpha(), 0.125f, 1e-5f);  // colour alpha times fade alpha

  w.engine->clock().setTimeScale(0.0f);
  w.frame(0.25f);
  EXPECT_NEAR(image.crossFadeValue(), 0.25f, 1e-5f);

  w.engine->clock().setTimeScale(2.0f);
  w.frame(0.25f);  // 0.5 s of scaled time
  EXPECT_NEAR(image.crossFadeValue(), 0.75f, 1e-5f);
  w.frame(0.25f);
  EXPECT_EQ(image.crossFadeValue(), 1.0f);  // ends exactly on the target, no overshoot
  EXPECT_FALSE(image.fading());
}

TEST(CrossFade, IgnoringTimeScaleRunsThroughAPause) {
  UiWorld w;
  TextLabel& label = w.engine->createObject("label").addComponent<TextLabel>();
  label.crossFadeAlpha(0.0f, 0.5f, true);
  w.engine->clock().setTimeScale(0.0f);
  w.frame(0.25f);
  EXPECT_NEAR(label.renderedAlpha(), 0.5f, 1e-5f);
  w.frame(0.25f);
  EXPECT_EQ(label.renderedAlpha(), 0.0f);
}

TEST(CrossFade, ZeroDurationJumpsAndSetAlphaCancels) {
  UiWorld w;
  Image& image = w.engine->createObject("fader").addComponent<Image>();
  image.crossFadeAlpha(0.2f, 0.0f, false);
  EXPECT_EQ(image.crossFadeValue(), 0.2f);
  image.crossFadeAlpha(1.0f, 1.0f, false);
  image.setAlpha(0.01f);
  w.frame(0.25f);
  EXPECT_EQ(image.crossFadeValue(), 0.01f);
}

// Starts a fade on its target in the update of the frame it is armed in.
struct FadeStarter : Component {
  Graphic* target = nullptr;
  bool armed = false;
  void update() override {
    if (!armed) return;
    armed = false;
    target->crossFadeAlpha(1.0f, 1.0f, false);
  }
};

// A graphic with no fade running is passed by in the update walk but keeps its place in it: a
// fade started by a component updated before it moves that same frame, one started by a
// component updated after it from the next frame on.
TEST(CrossFade, AFadeStartedInAnUpdateKeepsTheUpdateOrder) {
  const struct {
    bool starterFirst;
    float afterFirstFrame, afterSecondFrame;
  } cases[] = {{true, 0.25f, 0.5f}, {false, 0.0f, 0.25f}};
  for (const auto& c : cases) {
    UiWorld w;
    GameObject& first = w.engine->createObject("first");
    GameObject& second = w.engine->createObject("second");
    // Components update in the order they were enabled.
    FadeStarter* starter = nullptr;
    Image* image = nullptr;
    if (c.starterFirst) {
      starter = &first.addComponent<FadeStarter>();
      image = &second.addComponent<Image>();
    } else {
      image = &first.addComponent<Image>();
      starter = &second.addComponent<FadeStarter>();
    }
    starter->target = image;
    w.frame(0.25f);  // both start
    image->setAlpha(0.0f);
    starter->armed = true;
    w.frame(0.25f);
    EXPECT_NEAR(image->crossFadeValue(), c.afterFirstFrame, 1e-5f) << c.starterFirst;
    w.frame(0.25f);
    EXPECT_NEAR(image->crossFadeValue(), c.afterSecondFrame, 1e-5f) << c.starterFirst;
  }
}

// ---- canvas scale and layout ----

TEST(CanvasScale, MatchesWidthHeightOrTheLogBlend) {
  const struct {
    int width, height;
    float match, expected;
  } cases[] = {
      {1280, 720, 0.5f, 1.0f},
      {2560, 1440, 0.5f, 2.0f},
      {1920, 1080, 0.5f, 1.5f},
      {1080, 1920, 0.5f, 1.5f},  // phone in portrait: sqrt(1080/1280 × 1920/720)
      {1080, 1920, 0.0f, 0.84375f},
      {1080, 1920, 1.0f, 1920.0f / 720.0f},
      {2400, 1080, 0.5f, std::sqrt(2400.0f / 1280.0f * 1.5f)},
      {0, 0, 0.5f, 1.0f},
  };
  for (const auto& c : cases) {
    UiWorld w(c.width, c.height);
    Canvas& canvas = *w.canvas().getComponent<Canvas>();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f)
        << c.width << "x" << c.height << " match " << c.match;
  }
  // One canvas asked again as the screen and its fields change: every answer is the new one.
  UiWorld w;
  Canvas& canvas = *w.canvas().getComponent<Canvas>();
  for (const auto& c : cases) {
    w.resize(c.width, c.height);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f)
        << "the same canvas, " << c.width << "x" << c.height << " match " << c.match;
  }
  w.resize(2560, 1440);
  canvas.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas.scaleFactor(), 2.0f, 1e-4f);
  canvas.referenceResolution = {640, 360};
  EXPECT_NEAR(canvas.scaleFactor(), 4.0f, 1e-4f);
  canvas.matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas.scaleFactor(), 4.0f, 1e-4f);
  w.resize(1280, 1440);  // only the width changes
  EXPECT_NEAR(canvas.scaleFactor(), 2.0f, 1e-4f);
}

TEST(CanvasLayout, CornerAnchoredElementsStayInTheirCorners) {
  UiWorld w;
  GameObject& root = w.canvas();
  GameObject& topRight = w.element(root, "pause", {-10, -20}, {100, 50}, {1, 1}, {1, 1});
  GameObject& bottomLeft = w.element(root, "wheel", {30, 40}, {200, 200}, {0, 0}, {0, 0});
  GameObject& stretched = w.engine->createObject("backdrop", &root);
  auto& fill = stretched.addComponent<RectTransform>();
  fill.anchorMin = {0, 0};
  fill.anchorMax = {1, 1};
  fill.sizeDelta = {-20, -20};  // 10 units of margin on each side

  for (auto [width, height] :
       {std::pair{1280, 720}, std::pair{1080, 1920}, std::pair{2560, 1080}}) {
    w.resize(width, height);
    w.layout();
    const float s = root.getComponent<Canvas>()->scaleFactor();
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const auto tr = topRight.getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(tr[2].x, W - 10 * s, 1e-2f) << width << "x" << height;
    EXPECT_NEAR(tr[2].y, H - 20 * s, 1e-2f);
    EXPECT_NEAR(tr[0].x, W - 110 * s, 1e-2f);
    EXPECT_NEAR(tr[0].y, H - 70 * s, 1e-2f);
    const auto bl = bottomLeft.getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(bl[0].x, 30 * s, 1e-2f);
    EXPECT_NEAR(bl[0].y, 40 * s, 1e-2f);
    EXPECT_NEAR(bl[2].x, 230 * s, 1e-2f);
    const auto all = fill.screenRect();
    EXPECT_NEAR(all[0].x, 10 * s, 1e-2f);
    EXPECT_NEAR(all[2].x, W - 10 * s, 1e-2f);
    EXPECT_NEAR(all[2].y, H - 10 * s, 1e-2f);
    EXPECT_NEAR(fill.size().x, W / s - 20, 1e-2f);
  }
}

TEST(CanvasLayout, NestedRectanglesAnchorToTheirParentsRect) {
  UiWorld w(1280, 720);
  GameObject& root = w.canvas();
  GameObject& panel = w.element(root, "panel", {0, 0}, {400, 200}, {0, 0}, {0, 0});
  // Anchored at the panel's top-right with the pivot in its centre.
  GameObject& badge = w.element(panel, "badge", {0, 0}, {20, 20}, {1, 1});
  w.layout();
  EXPECT_NEAR(badge.transform().position().x, 400.0f, 1e-3f);
  EXPECT_NEAR(badge.transform().position().y, 200.0f, 1e-3f);
  // The anchored position stays what the scene data gave.
  EXPECT_EQ(badge.getComponent<RectTransform>()->anchoredPosition(), Vec2(0, 0));
}

// The layout keeps a flattened copy of each canvas tree between frames: every change to the
// tree must reach the next layout.
TEST(CanvasLayout, ChangesToTheTreeReachTheNextLayout) {
  UiWorld w(1280, 720);
  GameObject& root = w.canvas();
  GameObject& left = w.element(root, "left", {0, 0}, {400, 200}, {0, 0}, {0, 0});
  GameObject& right = w.element(root, "right", {0, 0}, {300, 100}, {1, 1}, {1, 1});
  w.layout();
  const auto topRightOf = [](GameObject& o) {
    return o.transform().transformPoint(Vec3(o.getComponent<RectTransform>()->localMin() +
                                             o.getComponent<RectTransform>()->size()));
  };

  // A child created after the first layout, anchored at its parent's top-right corner.
  GameObject& badge = w.element(left, "badge", {0, 0}, {20, 20}, {1, 1}, {1, 1});
  w.layout();
  EXPECT_NEAR(topRightOf(badge).x, 400.0f, 1e-3f);
  EXPECT_NEAR(topRightOf(badge).y, 200.0f, 1e-3f);

  // Moved under the other panel: it follows that panel's rectangle.
  badge.setParent(&right);
  w.layout();
  EXPECT_NEAR(topRightOf(badge).x, 1280.0f, 1e-3f);
  EXPECT_NEAR(topRightOf(badge).y, 720.0f, 1e-3f);

  // An object that gains its rectangle late is laid out from then on; its children with it.
  GameObject& plain = w.engine->createObject("plain", &right);
  GameObject& inner = w.element(plain, "inner", {0, 0}, {10, 10}, {0, 0}, {0, 0});
  w.layout();
  auto& late = plain.addComponent<RectTransform>();
  late.anchorMin = {0, 0};
  late.anchorMax = {1, 1};
  late.sizeDelta = {};
  late.pivot = {1, 1};
  w.layout();
  EXPECT_EQ(late.size(), Vec2(300, 100));
  EXPECT_NEAR(inner.transform().position().x, 1280.0f - 300.0f, 1e-3f);
  EXPECT_NEAR(inner.transform().position().y, 720.0f - 100.0f, 1e-3f);

  // A panel that goes takes its children out of the layout; the rest stays in place.
  w.engine->destroy(right);
  w.layout();
  EXPECT_EQ(left.getComponent<RectTransform>()->size(), Vec2(400, 200));

  // A canvas made a child of another is no root of its own any more.
  GameObject& second = w.canvas("Second");
  EXPECT_TRUE(second.getComponent<Canvas>()->isRootCanvas());
  second.setParent(&left);
  EXPECT_FALSE(second.getComponent<Canvas>()->isRootCanvas());
}

// The layout places again only what changed since the last one. Every field written directly,
// on a shown or a hidden panel, and every change of the screen must still reach the next layout,
// down to the children whose own fields stayed as they were.
TEST(CanvasLayout, FieldsWrittenBetweenLayoutsReachTheNextOne) {
  UiWorld w(1280, 720);
  GameObject& root = w.canvas();
  GameObject& panel = w.element(root, "panel", {0, 0}, {400, 200}, {0, 0}, {0, 0});
  GameObject& hidden = w.element(root, "hidden", {0, 0}, {400, 200}, {0, 0}, {0, 0});
  hidden.setActive(false);
  const auto topRightOf = [](GameObject& o) {
    auto* rect = o.getComponent<RectTransform>();
    return o.transform().transformPoint(Vec3(rect->localMin() + rect->size())).xy();
  };
  struct Case {
    const char* what;
    void (*change)(RectTransform&);
    Vec2 size;      // of the changed panel
    Vec2 topRight;  // of the badge at its top-right corner, in screen pixels
  };
  const Case cases[] = {
      {"sizeDelta",
       [](RectTransform& r) {
         r.sizeDelta = {500, 250};
       },
       {500, 250},
       {500, 250}},
      {"anchorMax",
       [](RectTransform& r) {
         r.anchorMax = {0.5f, 0.5f};
       },
       {1040, 560},
       {1040, 560}},
      {"anchorMin",
       [](RectTransform& r) {
         r.anchorMin = {0.25f, 0.5f};
         r.anchorMax = {0.75f, 0.5f};
         r.sizeDelta = {0, 100};
       },
       {640, 100},
       {960, 460}},
      {"pivot",
       [](RectTransform& r) {
         r.pivot = {1, 1};
       },
       {400, 200},
       {0, 0}},
  };
  for (GameObject* owner : {&panel, &hidden}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(owner->name() + ": " + c.what);
      auto& rect = *owner->getComponent<RectTransform>();
      rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
      rect.sizeDelta = {400, 200};
      GameObject& badge = w.element(*owner, "badge", {0, 0}, {20, 20}, {1, 1}, {1, 1});
      w.layout();
      EXPECT_EQ(topRightOf(badge), Vec2(400, 200));
      c.change(rect);
      w.layout();
      EXPECT_EQ(rect.size(), c.size);
      EXPECT_EQ(topRightOf(badge), c.topRight);
      w.engine->destroy(badge);
    }
  }
  // A new screen size reaches every rectangle, those of hidden panels included.
  for (GameObject* owner : {&panel, &hidden}) {
    auto& rect = *owner->getComponent<RectTransform>();
    rect.anchorMin = rect.pivot = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {};
  }
  w.layout();
  w.resize(1920, 1080);  // the same shape: the canvas keeps its size in canvas units
  w.layout();
  EXPECT_EQ(hidden.getComponent<RectTransform>()->size(), Vec2(1280, 720));
  w.resize(1280, 1280);
  w.layout();
  const Vec2 rootSize = root.getComponent<Canvas>()->rootSize();
  EXPECT_NE(rootSize, Vec2(1280, 720));
  EXPECT_EQ(panel.getComponent<RectTransform>()->size(), rootSize);
  EXPECT_EQ(hidden.getComponent<RectTransform>()->size(), rootSize);
}

// Scene wiring writes a rectangle field through the field registry: a button that resizes a
// hidden panel. The panel's rectangle is the new one after the next layout.
TEST(CanvasLayout, AFieldSetBySceneWiringReachesTheNextLayout) {
  UiWorld w(1280, 720);
  ASSERT_TRUE(w.engine->scenes().loadSceneFromText("wired", R"({"objects": [
    {"name": "Canvas", "components": [{"kind": "RectTransform"}, {"kind": "Canvas"}],
     "children": [
       {"name": "hidden", "active": false,
        "components": [{"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                        "pivot": [0, 0], "sizeDelta": [400, 200]}]},
       {"name": "grow",
        "components": [{"kind": "RectTransform", "sizeDelta": [100, 100]}, {"kind": "Image"},
                       {"kind": "Button", "onClick": [{"target": "/Canvas/hidden",
                        "kind": "RectTransform", "set": "sizeDelta", "arg": [300, 50]}]}]}]}]})"));
  w.frame();
  GameObject* canvas = w.engine->find("Canvas");
  auto* hidden = canvas->findDescendant("hidden")->getComponent<RectTransform>();
  EXPECT_EQ(hidden->size(), Vec2(400, 200));
  w.pointers().pressAt(PointerSystem::centreOf(*canvas->findDescendant("grow")));
  w.frame();
  w.frame();
  EXPECT_EQ(hidden->size(), Vec2(300, 50));
}

// The layout keeps its list of canvases between frames: a canvas made later is laid out from
// the next layout on, a hidden one is left alone until it shows again, a freed one is dropped.
TEST(CanvasLayout, CanvasesMadeHiddenOrFreedLater) {
  UiWorld w(1280, 720);
  GameObject& first = w.canvas("First");
  w.layout();
  GameObject& later = w.canvas("Later");
  GameObject& panel = w.element(later, "panel", {0, 0}, {0, 0}, {0, 0}, {0, 0});
  panel.getComponent<RectTransform>()->anchorMax = {1, 1};
  w.layout();
  EXPECT_EQ(panel.getComponent<RectTransform>()->size(), Vec2(1280, 720));
  later.setActive(false);
  w.resize(1920, 720);
  w.layout();
  EXPECT_EQ(panel.getComponent<RectTransform>()->size(), Vec2(1280, 720));  // not laid out
  later.setActive(true);
  w.layout();
  EXPECT_EQ(panel.getComponent<RectTransform>()->size(), later.getComponent<Canvas>()->rootSize());
  EXPECT_NE(later.getComponent<Canvas>()->rootSize(), Vec2(1280, 720));
  w.engine->destroy(first);
  w.layout();  // walks a freed canvas if the list is kept past the flush
  EXPECT_EQ(w.engine->find("First"), nullptr);
}

// A tree flattened while objects are being freed (from a callback of one of them) still holds
// them; the layout after the flush must not use it.
TEST(CanvasLayout, ATreeTakenDuringAFlushIsNotUsedAfterIt) {
  struct AsksOnDestroy : Component {
    Canvas* canvas = nullptr;
    void onDestroy() override { EXPECT_TRUE(canvas->isRootCanvas()); }
  };
  UiWorld w(1280, 720);
  GameObject& root = w.canvas();
  GameObject& panel = w.element(root, "panel", {0, 0}, {400, 200});
  w.element(panel, "label", {0, 0}, {100, 20});
  panel.addComponent<AsksOnDestroy>().canvas = root.getComponent<Canvas>();
  GameObject& kept = w.element(root, "kept", {0, 0}, {50, 50}, {0, 0}, {0, 0});
  w.layout();
  w.engine->destroy(panel);
  w.layout();  // walks freed objects when the tree taken in onDestroy is reused
  EXPECT_EQ(kept.getComponent<RectTransform>()->size(), Vec2(50, 50));
  EXPECT_EQ(root.getComponent<Canvas>()->layoutTree().nodes.size(), 1u);
}

// ---- hit testing ----

struct HitTest : ::testing::Test {
  UiWorld w;
  GameObject& root = w.canvas();
  GameObject& back = w.element(root, "back", {0, 0}, {400, 400});
  GameObject& front = w.element(root, "front", {100, 0}, {400, 400});
  const Vec2 centre{640, 360};
  const Vec2 overlap{740, 360};
  const Vec2 backOnly{480, 360};
  void SetUp() override { w.layout(); }
  GameObject* at(Vec2 p) { return w.pointers().raycast(p); }
};

TEST_F(HitTest, LaterSiblingsAreOnTop) {
  EXPECT_EQ(at(overlap), &front);
  EXPECT_EQ(at(backOnly), &back);
  EXPECT_EQ(at({10, 10}), nullptr);
  // A child is drawn over its parent, and under its parent's later siblings.
  GameObject& child = w.element(back, "child", {-100, 0}, {150, 50});
  w.layout();
  EXPECT_EQ(at({500, 360}), &child);
  EXPECT_EQ(at({560, 360}), &front);
}

TEST_F(HitTest, InactiveDisabledAndNonTargetsAreSeenThrough) {
  front.setActive(false);
  EXPECT_EQ(at(overlap), &back);
  front.setActive(true);
  front.getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(at(overlap), &back);
  front.getComponent<Image>()->setEnabled(true);
  front.getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(at(overlap), &back);
  // A text label lets pointers through unless it asks for them.
  GameObject& caption = w.engine->createObject("caption", &root);
  caption.addComponent<RectTransform>().sizeDelta = {1000, 1000};
  auto& label = caption.addComponent<TextLabel>();
  w.layout();
  EXPECT_EQ(at(overlap), &back);
  label.raycastTarget = true;
  EXPECT_EQ(at(overlap), &caption);
  // An inactive parent hides its whole subtree.
  GameObject& holder = w.engine->createObject("holder", &root);
  GameObject& inner = w.element(holder, "inner", {0, 0}, {2000, 2000});
  caption.setActive(false);
  w.layout();
  EXPECT_EQ(at(overlap), &inner);
  holder.setActive(false);
  EXPECT_EQ(at(overlap), &back);
}

TEST_F(HitTest, CanvasSortingOrderBeatsCreationOrder) {
  GameObject& overlay = w.canvas("Overlay", 5);
  GameObject& dialog = w.element(overlay, "dialog", {0, 0}, {100, 100});
  GameObject& under = w.canvas("Under", -1);
  w.element(under, "hidden", {0, 0}, {2000, 2000});
  w.layout();
  EXPECT_EQ(at(centre), &dialog);
  EXPECT_EQ(at(overlap), &front);
  overlay.getComponent<Canvas>()->sortingOrder = -5;
  EXPECT_EQ(at(centre), &front);
}

TEST_F(HitTest, RotationAndScaleAreRespected) {
  GameObject& bar = w.element(root, "bar", {0, 0}, {200, 20});
  bar.transform().setLocalRotation(90.0f);  // now 20 wide and 200 high
  back.setActive(false);
  front.setActive(false);
  w.layout();
  EXPECT_EQ(at({640, 450}), &bar);
  EXPECT_EQ(at({730, 360}), nullptr);
  bar.transform().setLocalScale({1, 0.25f, 1});  // 5 wide after the turn
  EXPECT_EQ(at({640 + 8, 360}), nullptr);
  EXPECT_EQ(at({640 + 2, 360}), &bar);
}

// ---- pointer routing ----

struct Recorder {
  struct Event {
    std::string what;
    int id;
    Vec2 position;
    GameObject* target;
  };
  std::vector<Event> events;
  void attach(PointerEventTrigger& trigger, const std::string& name) {
    for (auto [phase, label] :
         {std::pair{PointerPhase::Down, "down"}, std::pair{PointerPhase::Drag, "drag"},
          std::pair{PointerPhase::Up, "up"}})
      trigger.addListener(
          phase, [this, name, label = std::string(label)](const PointerEventData& d) {
            events.push_back({name + ":" + label, d.pointerId, d.position, d.target});
          });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      out.push_back(e.what);
    return out;
  }
};

struct Routing : ::testing::Test {
  UiWorld w;
  GameObject& root = w.canvas();
  GameObject& left = w.element(root, "left", {-300, 0}, {200, 200});
  GameObject& right = w.element(root, "right", {300, 0}, {200, 200});
  Recorder rec;
  void SetUp() override {
    rec.attach(left.addComponent<PointerEventTrigger>(), "left");
    rec.attach(right.addComponent<PointerEventTrigger>(), "right");
    w.frame();
  }
  Vec2 centreOf(const GameObject& o) { return PointerSystem::centreOf(o); }
};

TEST_F(Routing, DragAndUpGoToTheElementThatTookTheDown) {
  const Vec2 l = centreOf(left);
  EXPECT_EQ(l, Vec2(340, 360));
  w.push(0, PointerPhase::Down, l);
  w.frame();
  w.push(0, PointerPhase::Drag, centreOf(right));
  w.frame();
  w.push(0, PointerPhase::Up, {5, 5});  // released outside every element
  w.frame();
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"left:down", "left:drag", "left:up"}));
  EXPECT_EQ(rec.events[1].position, centreOf(right));
  EXPECT_EQ(rec.events[2].target, &left);
  EXPECT_FALSE(w.pointers().isDown(0));
}

TEST_F(Routing, TheNearestHandlerAboveTheHitTakesIt) {
  // An image without handlers inside the right element: the events go to its parent.
  GameObject& icon = w.element(right, "icon", {0, 0}, {50, 50});
  w.frame();
  ASSERT_EQ(w.pointers().raycast(centreOf(icon)), &icon);
  w.pointers().pressAt(centreOf(icon));
  w.frame();
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"right:down", "right:up"}));
  EXPECT_EQ(rec.events[0].target, &right);
}

TEST_F(Routing, TwoPointersHeldAtOnce) {
  w.push(0, PointerPhase::Down, centreOf(left));
  w.push(1, PointerPhase::Down, centreOf(right));
  w.frame();
  w.push(1, PointerPhase::Drag, centreOf(right) + Vec2(5, 0));
  w.push(0, PointerPhase::Drag, centreOf(left) + Vec2(0, 5));
  w.frame();
  w.push(1, PointerPhase::Up, centreOf(right));
  w.frame();
  EXPECT_TRUE(w.pointers().isDown(0));
  EXPECT_EQ(w.pointers().pressedObject(0), &left);
  w.push(0, PointerPhase::Up, centreOf(left));
  w.frame();
  ASSERT_EQ(rec.events.size(), 6u);
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"left:down", "right:down", "right:drag",
                                                   "left:drag", "right:up", "left:up"}));
  EXPECT_EQ(rec.events[2].id, 1);
  EXPECT_EQ(rec.events[3].id, 0);
}

TEST_F(Routing, DragsOfOneFrameArriveAsOne) {
  const Vec2 l = centreOf(left);
  w.push(0, PointerPhase::Down, l);
  w.push(0, PointerPhase::Drag, l + Vec2(1, 0));
  w.push(0, PointerPhase::Drag, l + Vec2(2, 0));
  w.push(0, PointerPhase::Drag, l + Vec2(3, 0));
  w.frame();
  w.push(0, PointerPhase::Drag, l + Vec2(3, 0));  // a drag without movement still counts
  w.frame();
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"left:down", "left:drag", "left:drag"}));
  EXPECT_EQ(rec.events[1].position, l + Vec2(3, 0));
}

TEST_F(Routing, SceneWiredEventsFollowTheListeners) {
  int downs = 0, ups = 0;
  auto* trigger = left.getComponent<PointerEventTrigger>();
  trigger->onPointerDown.addListener([&] { ++downs; });
  trigger->onPointerUp.addListener([&] { ++ups; });
  w.pointers().pressAt(centreOf(left));
  w.frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST_F(Routing, DestroyedOrHiddenTargetsGetNoMoreEvents) {
  w.push(0, PointerPhase::Down, centreOf(left));
  w.push(1, PointerPhase::Down, centreOf(right));
  w.frame();
  left.setActive(false);
  w.engine->destroy(right);
  w.push(0, PointerPhase::Drag, {1, 1});
  w.push(1, PointerPhase::Drag, {1, 1});
  w.push(0, PointerPhase::Up, {1, 1});
  w.push(1, PointerPhase::Up, {1, 1});
  w.frame();
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"left:down", "right:down"}));
}

// ---- buttons ----

struct Clicks : ::testing::Test {
  UiWorld w;
  GameObject& root = w.canvas();
  GameObject& a = w.element(root, "a", {-300, 0}, {200, 200});
  GameObject& b = w.element(root, "b", {300, 0}, {200, 200});
  int aClicks = 0, bClicks = 0;
  void SetUp() override {
    a.addComponent<Button>().onClick.addListener([this] { ++aClicks; });
    b.addComponent<Button>().onClick.addListener([this] { ++bClicks; });
    w.frame();
  }
  Vec2 at(const GameObject& o) { return PointerSystem::centreOf(o); }
};

TEST_F(Clicks, PressOnTheSameElementClicks) {
  w.pointers().pressAt(at(a));
  w.frame();
  EXPECT_EQ(aClicks, 1);
  // Down, wander off and come back before the up: still a press of this button.
  w.push(0, PointerPhase::Down, at(a));
  w.push(0, PointerPhase::Drag, at(b));
  w.frame();
  EXPECT_TRUE(a.getComponent<Button>()->pressed());
  w.push(0, PointerPhase::Up, at(a) + Vec2(20, 20));
  w.frame();
  EXPECT_EQ(aClicks, 2);
  EXPECT_FALSE(a.getComponent<Button>()->pressed());
  EXPECT_EQ(bClicks, 0);
}

TEST_F(Clicks, PressAndDragOntoAnotherClicksNeither) {
  w.push(0, PointerPhase::Down, at(a));
  w.push(0, PointerPhase::Drag, at(b));
  w.push(0, PointerPhase::Up, at(b));
  w.frame();
  EXPECT_EQ(aClicks, 0);
  EXPECT_EQ(bClicks, 0);
}

TEST_F(Clicks, NonInteractableOrCoveredButtonsDoNotClick) {
  a.getComponent<Button>()->interactable = false;
  w.pointers().pressAt(at(a));
  w.frame();
  EXPECT_EQ(aClicks, 0);
  a.getComponent<Button>()->interactable = true;
  // An image on top (a later sibling) takes the pointer.
  w.element(root, "cover", {-300, 0}, {300, 300});
  w.frame();
  w.pointers().pressAt(at(a));
  w.frame();
  EXPECT_EQ(aClicks, 0);
}

// ---- scroll panels ----

struct Scrolling : ::testing::Test {
  UiWorld w;
  GameObject& root = w.canvas();
  GameObject& view = w.element(root, "view", {0, 0}, {1000, 300});
  GameObject& row = w.engine->createObject("row", &view);
  GameObject& item = w.element(row, "item", {0, 0}, {200, 200});
  ScrollPanel& panel = view.addComponent<ScrollPanel>();
  int begins = 0, ends = 0, clicks = 0;
  void SetUp() override {
    panel.content = &row.addComponent<RectTransform>();
    panel.onBeginDrag.addListener([this] { ++begins; });
    panel.onEndDrag.addListener([this] { ++ends; });
    item.addComponent<Button>().onClick.addListener([this] { ++clicks; });
    w.frame();
  }
};

TEST_F(Scrolling, ADragPastTheThresholdScrollsAndCancelsTheClick) {
  const Vec2 start = PointerSystem::centreOf(item);
  w.push(0, PointerPhase::Down, start);
  w.push(0, PointerPhase::Drag, start + Vec2(4, 0));  // within the threshold: no scroll yet
  w.frame();
  EXPECT_EQ(begins, 0);
  w.push(0, PointerPhase::Drag, start + Vec2(20, 3));  // begins here
  w.frame();
  EXPECT_EQ(begins, 1);
  EXPECT_TRUE(panel.dragging());
  w.push(0, PointerPhase::Drag, start + Vec2(70, 30));
  w.frame();
  // Horizontal only, following the pointer from where the drag began.
  EXPECT_NEAR(row.transform().localPosition().x, 50.0f, 1e-3f);
  EXPECT_EQ(row.transform().localPosition().y, 0.0f);
  w.push(0, PointerPhase::Up, start + Vec2(-30, 0));  // back over the button: still no click
  w.frame();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(panel.dragging());
}

TEST_F(Scrolling, AShortWobbleIsStillAPress) {
  const Vec2 start = PointerSystem::centreOf(item);
  w.push(0, PointerPhase::Down, start);
  w.push(0, PointerPhase::Drag, start + Vec2(6, -6));
  w.push(0, PointerPhase::Up, start + Vec2(6, -6));
  w.frame();
  EXPECT_EQ(begins, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(row.transform().localPosition().x, 0.0f);
}

TEST_F(Scrolling, ScaledCanvasesMoveContentInCanvasUnits) {
  w.resize(2560, 1440);  // scale factor 2
  w.frame();
  const Vec2 start = PointerSystem::centreOf(item);
  EXPECT_EQ(start, Vec2(1280, 720));
  w.push(0, PointerPhase::Down, start);
  w.frame();
  w.push(0, PointerPhase::Drag, start + Vec2(-20, 0));
  w.frame();
  w.push(0, PointerPhase::Drag, start + Vec2(-120, 0));
  w.frame();
  EXPECT_NEAR(row.transform().localPosition().x, -50.0f, 1e-3f);
}

TEST_F(Scrolling, ATriggerUnderThePanelKeepsItsDrags) {
  Recorder rec;
  rec.attach(item.addComponent<PointerEventTrigger>(), "item");
  w.frame();
  const Vec2 start = PointerSystem::centreOf(item);
  w.push(0, PointerPhase::Down, start);
  w.frame();
  w.push(0, PointerPhase::Drag, start + Vec2(100, 0));
  w.frame();
  w.push(0, PointerPhase::Up, start + Vec2(100, 0));
  w.frame();
  EXPECT_EQ(begins, 0);
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"item:down", "item:drag", "item:up"}));
}

TEST_F(Scrolling, HidingThePanelEndsTheDrag) {
  const Vec2 start = PointerSystem::centreOf(item);
  w.push(0, PointerPhase::Down, start);
  w.frame();
  w.push(0, PointerPhase::Drag, start + Vec2(100, 0));
  w.frame();
  view.setActive(false);
  EXPECT_EQ(ends, 1);
  w.push(0, PointerPhase::Up, start);
  w.frame();
  EXPECT_EQ(ends, 1);
}

// ---- camera canvases ----

TEST(CameraCanvas, PointsConvertThroughTheCanvasCamera) {
  UiWorld w(800, 600);
  GameObject& eye = w.engine->createObject("Main Camera");
  eye.setTag("MainCamera");
  Camera& camera = eye.addComponent<Camera>();
  eye.transform().setPosition({50, -20, -10});
  GameObject& root = w.canvas();
  root.getComponent<Canvas>()->worldCamera = &camera;
  root.getComponent<Canvas>()->referenceResolution = {800, 600};
  GameObject& wheel = w.element(root, "wheel", {0, 0}, {100, 100}, {0, 0}, {0, 0});
  int clicks = 0;
  wheel.addComponent<Button>().onClick.addListener([&] { ++clicks; });
  w.frame();
  // The canvas fills the camera's view: the wheel sits in the screen's bottom-left corner.
  const auto corners = wheel.getComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(corners[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[0].y, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[2].x, 100.0f, 1e-2f);
  EXPECT_NEAR(corners[2].y, 100.0f, 1e-2f);
  // In world units: 10 units of view height over 600 pixels.
  const Vec3 world = wheel.transform().position();
  EXPECT_NEAR(world.x, 50.0f - 5.0f * 800.0f / 600.0f, 1e-3f);
  EXPECT_NEAR(world.y, -25.0f, 1e-3f);
  w.pointers().pressAt({50, 50});
  w.frame();
  EXPECT_EQ(clicks, 1);
  // The canvas follows the camera.
  eye.transform().setPosition({500, 500, -10});
  w.frame();
  w.pointers().pressAt({50, 50});
  w.frame();
  EXPECT_EQ(clicks, 2);
}

// ---- input fields ----

TEST(InputFields, PressFocusesAndPressElsewhereEndsTheEdit) {
  UiWorld w;
  GameObject& root = w.canvas();
  GameObject& box = w.element(root, "box", {0, 0}, {300, 60});
  auto& field = box.addComponent<InputField>();
  field.setText("ab");
  std::vector<std::string> ended;
  field.onEndEdit.addListener([&] { ended.push_back(field.text); });
  w.frame();
  field.typeText("ignored");  // not focused
  w.pointers().pressAt(PointerSystem::centreOf(box));
  w.frame();
  EXPECT_TRUE(field.focused());
  field.typeText("cé");
  field.backspace();  // removes the two-byte é whole
  field.typeText("d");
  w.pointers().pressAt({5, 5});
  w.frame();
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"abcd"}));
}

}  // namespace
