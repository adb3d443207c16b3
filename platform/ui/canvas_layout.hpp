#pragma once
// Places every root canvas for the current screen size and lays out its UI rectangles.
#include <vector>

class Engine;
class Canvas;

void updateCanvasLayouts(Engine& engine);

// Active root canvases from back to front: by sortingOrder, then hierarchy order (later on top).
// The renderer draws in this order; the pointer system hit-tests in reverse.
std::vector<Canvas*> rootCanvasesBackToFront(Engine& engine);
