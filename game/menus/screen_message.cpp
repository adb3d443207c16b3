/*
 * Builds a small object tree for one message and removes it when its time is up. The root carries
 * the canvas and the timer, the strip under it the backdrop, and the strip's child the text, so
 * destroying the root ends the whole message.
 */
#include "game/menus/screen_message.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"

void screenMessageBehaviour::update() {
  shown_for_ += engine().clock().unscaledDeltaTime();  // a paused level counts too
  // A message already replaced by a newer one is marked destroyed, and is not destroyed a second
  // time here.
  if (shown_for_ >= seconds && !gameObject().destroyed()) engine().destroy(gameObject());
}

void showScreenMessage(Engine& engine, const std::string& text, float seconds) {
  if (GameObject* old = engine.find(screenMessageBehaviour::kObjectName)) engine.destroy(*old);
  GameObject& root = engine.createObject(screenMessageBehaviour::kObjectName);
  root.dontDestroyOnLoad();
  root.addComponent<RectTransform>();
  root.addComponent<Canvas>().sortingOrder = screenMessageBehaviour::kSortingOrder;
  root.addComponent<screenMessageBehaviour>().seconds = seconds;

  GameObject& strip = engine.createObject("strip", &root);
  auto& rect = strip.addComponent<RectTransform>();
  // With sizeDelta at zero the anchors alone set the size: 80% of the width and 12% of the height,
  // near the top.
  rect.anchorMin = {0.1f, 0.84f};
  rect.anchorMax = {0.9f, 0.96f};
  rect.sizeDelta = {0.0f, 0.0f};
  auto& backdrop = strip.addComponent<Image>();
  backdrop.color = {0.06f, 0.07f, 0.10f, 0.9f};
  backdrop.raycastTarget = false;

  GameObject& line = engine.createObject("text", &strip);
  auto& lineRect = line.addComponent<RectTransform>();
  lineRect.anchorMin = {0.0f, 0.0f};
  lineRect.anchorMax = {1.0f, 1.0f};
  lineRect.sizeDelta = {0.0f, 0.0f};
  auto& label = line.addComponent<TextLabel>();
  label.text = text;
  label.fontSize = 30;
  label.color = {1.0f, 1.0f, 1.0f, 1.0f};
  label.raycastTarget = false;
}
