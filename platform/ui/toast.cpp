/*
 * Shows a short message as an object tree of its own: a root canvas, a band and a label. showToast
 * destroys the toast still on screen, builds a new tree and stores a reference to it with the
 * engine's services, where the next call finds it. From then on the toast's own update counts the
 * time and destroys the tree.
 */
#include "platform/ui/toast.hpp"

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/log.hpp"

namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.10f, 0.88f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};

// The engine's one toast, remembered between shows.
struct ShownToast {
  Ref<ToastBehaviour> toast;
};

// Creates the record on first use. It belongs to the engine's services, so separate engines do not
// share a toast.
ShownToast& slot(Engine& engine) {
  if (auto* kept = engine.services().get<ShownToast>()) return *kept;
  return engine.services().install(std::make_shared<ShownToast>());
}

}  // namespace

void ToastBehaviour::update() {
  shown_for_ += engine().clock().unscaledDeltaTime();
  // A closeAfter of 0 or less closes at the first update. The destroyed() test avoids asking twice
  // for a toast that was already replaced.
  if (shown_for_ >= closeAfter && !gameObject().destroyed()) engine().destroy(gameObject());
}

ToastBehaviour* shownToast(Engine& engine) {
  // The reference can still lead to an object already marked destroyed; that counts as no toast.
  ToastBehaviour* toast = slot(engine).toast.get();
  return toast && !toast->gameObject().destroyed() ? toast : nullptr;
}

void showToast(Engine& engine, const std::string& text, float seconds) {
  Log::info(text);
  if (ToastBehaviour* old = shownToast(engine)) engine.destroy(old->gameObject());
  GameObject& root = engine.createObject("Toast");
  root.dontDestroyOnLoad();
  root.addComponent<RectTransform>();
  root.addComponent<Canvas>().sortingOrder = kToastSortingOrder;

  // A band near the bottom of the screen, clear of the level's Ready button and title.
  GameObject& band = engine.createObject("band", &root);
  auto& rect = band.addComponent<RectTransform>();
  rect.anchorMin = {0.5f, 0.0f};
  rect.anchorMax = {0.5f, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.sizeDelta = {1200.0f, 60.0f};
  rect.setAnchoredPosition({0.0f, 150.0f});
  auto& image = band.addComponent<Image>();
  image.color = kBackdrop;
  // Images are raycast targets by default, so the band has to opt out. The label needs no such
  // line, as TextLabel's constructor does it.
  image.raycastTarget = false;

  GameObject& words = engine.createObject("label", &band);
  auto& wordsRect = words.addComponent<RectTransform>();
  wordsRect.anchorMin = {0.0f, 0.0f};
  wordsRect.anchorMax = {1.0f, 1.0f};
  wordsRect.sizeDelta = {-24.0f, 0.0f};
  auto& label = words.addComponent<TextLabel>();
  label.text = text;
  label.fontSize = 26;
  label.color = kText;

  auto& toast = root.addComponent<ToastBehaviour>();
  toast.closeAfter = seconds;
  toast.label = &label;
  slot(engine).toast = &toast;
}
