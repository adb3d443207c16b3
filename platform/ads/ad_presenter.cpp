/*
 * Builds an ad panel out of UI objects and tracks the one that is open. present() closes any
 * earlier panel, counts and logs the show, and then, unless the engine is headless, builds the new
 * one. From there the panel's AdOverlay runs by itself: its update counts the time and closes it,
 * and the button calls the same close(). The presenter holds only a reference to it and checks
 * that before each use.
 */
#include "platform/ads/ad_presenter.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/log.hpp"

namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.10f, 0.96f};
constexpr Color kCloseButton{0.85f, 0.85f, 0.88f, 1.0f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDarkText{0.1f, 0.1f, 0.1f, 1.0f};

// A child stretched between two anchor points of its parent.
GameObject& stretched(Engine& engine, GameObject& parent, const char* name, Vec2 min, Vec2 max) {
  GameObject& o = engine.createObject(name, &parent);
  auto& rect = o.addComponent<RectTransform>();
  rect.anchorMin = min;
  rect.anchorMax = max;
  // With no size beyond its anchors, the child covers exactly the area between them and follows
  // the parent's size.
  rect.sizeDelta = {0.0f, 0.0f};
  return o;
}

TextLabel& label(GameObject& o, const std::string& text, int size, Color color) {
  auto& l = o.addComponent<TextLabel>();
  l.text = text;
  l.fontSize = size;
  l.color = color;
  return l;
}

std::string closesIn(float seconds) {
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is used up; negative
  // rests are clamped to 0.
  return "Ad - closes in " + std::to_string(static_cast<int>(std::ceil(seconds > 0 ? seconds : 0)));
}

}  // namespace

void AdOverlay::close() {
  // The button and the timer can both ask for a close, so a panel already destroyed is left alone.
  if (!gameObject().destroyed()) engine().destroy(gameObject());
}

void AdOverlay::update() {
  shown_for_ += engine().clock().unscaledDeltaTime();
  if (TextLabel* l = timerLabel.get()) l->text = closesIn(closeAfter - shown_for_);
  if (shown_for_ >= closeAfter) close();
}

AdPresenter& AdPresenter::of(Engine& engine) {
  if (AdPresenter* presenter = engine.services().get<AdPresenter>()) return *presenter;
  return engine.services().install(std::make_shared<AdPresenter>(engine));
}

void AdPresenter::present(std::shared_ptr<const AdCreative> creative, std::string_view placement) {
  if (!creative) return;
  close();
  // Counted before the headless return, so runs without a panel still report their shows.
  ++shown_;
  Log::info("ad shown: " + creative->id + " (" + std::string(placement) + ")");
  if (engine_.headless()) return;
  GameObject& panel = buildOverlay(*creative);
  AdOverlay* overlay = panel.getComponent<AdOverlay>();
  // Moved only now, since the log line and buildOverlay still needed it; the panel then shares
  // ownership of the creative while it is up.
  overlay->creative = std::move(creative);
  overlay_ = overlay;
}

bool AdPresenter::showing() const {
  const AdOverlay* o = overlay_.get();
  // The reference may still resolve to a panel that is marked destroyed, which counts as closed.
  return o && !o->gameObject().destroyed();
}

const AdCreative* AdPresenter::onScreen() const {
  return showing() ? overlay_->creative.get() : nullptr;
}

GameObject* AdPresenter::overlay() const {
  return showing() ? &overlay_->gameObject() : nullptr;
}

void AdPresenter::close() {
  if (showing()) overlay_->close();
  overlay_.reset();
}

GameObject& AdPresenter::buildOverlay(const AdCreative& creative) {
  GameObject& root = engine_.createObject("AdOverlay");
  root.dontDestroyOnLoad();  // an ad shown as a scene changes stays up over the next one
  root.addComponent<RectTransform>();
  root.addComponent<Canvas>().sortingOrder = kSortingOrder;

  // The backdrop takes every pointer, so the game underneath gets none while the ad is up.
  GameObject& backdrop = stretched(engine_, root, "backdrop", {0, 0}, {1, 1});
  backdrop.addComponent<Image>().color = kBackdrop;

  GameObject& picture = stretched(engine_, backdrop, "picture", {0.2f, 0.25f}, {0.8f, 0.82f});
  auto& image = picture.addComponent<Image>();
  image.sprite = creative.sprite;
  // Leaves pointers over the picture to the backdrop behind it.
  image.raycastTarget = false;
  label(stretched(engine_, backdrop, "title", {0.1f, 0.84f}, {0.9f, 0.96f}), creative.title, 48,
        kText);
  label(stretched(engine_, backdrop, "body", {0.1f, 0.1f}, {0.9f, 0.22f}), creative.body, 28,
        kText);
  GameObject& timer = stretched(engine_, backdrop, "timer", {0.02f, 0.92f}, {0.4f, 0.99f});

  GameObject& close = engine_.createObject("close", &backdrop);
  auto& rect = close.addComponent<RectTransform>();
  // Anchors and pivot share the parent's (1, 1) corner, so the offset of -24 below is the gap
  // between the two corners.
  rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
  rect.sizeDelta = {96.0f, 96.0f};
  rect.setAnchoredPosition({-24.0f, -24.0f});
  close.addComponent<Image>().color = kCloseButton;
  label(stretched(engine_, close, "label", {0, 0}, {1, 1}), "X", 56, kDarkText);

  auto& overlay = root.addComponent<AdOverlay>();
  // A creative without a length has 0 here and takes the presenter's `closeAfter`.
  overlay.closeAfter = creative.seconds > 0.0f ? creative.seconds : closeAfter;
  auto& timerLabel = label(timer, closesIn(overlay.closeAfter), 24, kText);
  timerLabel.align = TextLabel::TextAlign::Left;
  overlay.timerLabel = &timerLabel;
  // The listener keeps a Ref instead of a plain pointer, so a click after the overlay is gone
  // finds null and does nothing.
  Ref<AdOverlay> self = &overlay;
  close.addComponent<Button>().onClick.addListener([self] {
    if (AdOverlay* o = self.get()) o->close();
  });
  return root;
}
