#pragma once
// The size and density of the screen (the window, or the headless runner's --size).

struct Screen {
  int width = 1280;
  int height = 720;
  float dpi = 160.0f;  // dots per inch: the display's in the window, --dpi headless
};
