#pragma once
class Engine;
// Places every canvas for the current screen size and lays out its UI rectangles.
void updateCanvasLayouts(Engine& engine);
