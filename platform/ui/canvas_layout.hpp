#pragma once
// Places every root canvas for the current screen size and lays out its UI rectangles.
#include <vector>

#include "platform/core/engine_system.hpp"

class Engine;
class Canvas;

void updateCanvasLayouts(Engine& engine);

// The layout as a part of the frame: at the start of every frame, and again before a window draws
// one (what the frame changed is shown laid out).
class CanvasLayoutSystem : public EngineSystem {
 public:
  explicit CanvasLayoutSystem(Engine& engine) : engine_(engine) {}
  unsigned hooks() const override { return kFrameStart | kBeforeRender; }
  void frameStart() override { updateCanvasLayouts(engine_); }
  void beforeRender() override { updateCanvasLayouts(engine_); }

 private:
  Engine& engine_;
};

// The UI's systems, in the order they take part in the frame: the canvas layout, then pointer
// routing (which hit-tests the laid-out rectangles).
void installUiSystems(Engine& engine);

// Active root canvases from back to front: by sortingOrder, then hierarchy order (later on top).
// The renderer draws in this order; the pointer system hit-tests in reverse.
std::vector<Canvas*> rootCanvasesBackToFront(Engine& engine);
