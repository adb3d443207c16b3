/*
 * Builds an engine over its own component registry, so a test can raise canvases, hang image
 * elements under them and send pointer events. layout() only updates the canvas layouts, while
 * frame() runs a whole engine frame.
 */
#pragma once
// A headless engine with the platform kinds and helpers to build UI trees in code.
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/platform_components.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_system.hpp"
#include "platform/ui/rect_transform.hpp"

struct UiWorld {
  explicit UiWorld(int width = 1280, int height = 720) {
    registerPlatformComponents(registry);
    EngineConfig config;
    config.screen = {width, height, 96.0f};
    engine = std::make_unique<Engine>(registry, config);
  }

  GameObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& o = engine->createObject(name);
    o.addComponent<RectTransform>();
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
  }

  // A rectangle with an image, anchored at the parent's centre unless anchors are given.
  GameObject& element(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                      Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = engine->createObject(name, &parent);
    auto& rect = o.addComponent<RectTransform>();
    // Both anchors get the same point, which leaves no span between them to stretch the element.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    o.transform().setLocalPosition(position);
    o.addComponent<Image>();
    return o;
  }

  void layout() { updateCanvasLayouts(*engine); }
  void frame(float seconds = 1.0f / 60.0f) { engine->runFrame(seconds); }
  // Replaces the whole screen value, keeping the constructor's 96.0f, and runs no layout itself.
  void resize(int width, int height) { engine->screen() = {width, height, 96.0f}; }
  PointerSystem& pointers() { return engine->pointers(); }
  void push(int id, PointerPhase phase, Vec2 at) { pointers().push({id, phase, at}); }

  // Declared before the engine, which is built from it, so that it is destroyed after the engine.
  ComponentRegistry registry;
  std::unique_ptr<Engine> engine;
};
