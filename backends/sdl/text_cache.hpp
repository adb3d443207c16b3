#pragma once
// Rendered text lines as textures, by text and pixel size, with the game's one font. Entries not
// used for a while are dropped, so changing labels (timers) do not pile up.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "backends/sdl/sdl_include.hpp"

class TextCache {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;  // white glyphs; the caller tints them
    int width = 0;
    int height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool hasFont() const { return !fonts_failed_; }
  // An empty line (null texture) for empty text or when the font is missing.
  Line get(const std::string& text, int pixelSize);
  // Call once per frame: forgets lines unused for a few seconds of frames.
  void endFrame();
  // Told of each line texture the cache frees before the end of the run.
  std::function<void(SDL_Texture*)> onFree;

 private:
  TTF_Font* font(int pixelSize);

  struct Entry {
    Line line;
    long lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  bool fonts_failed_ = false;
  long frame_ = 0;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Entry> lines_;
};
