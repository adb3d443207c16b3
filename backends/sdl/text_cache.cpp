/*
 * Renders each line once through SDL_ttf and hands out the stored texture until the line falls out
 * of use. get stamps an entry with the current frame, and endFrame advances that count and drops
 * stale entries. The cache owns the textures, so callers must not destroy them, and it must be
 * destroyed before its renderer.
 */
#include "backends/sdl/text_cache.hpp"

#include <algorithm>

#include "platform/util/log.hpp"

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::error(std::string("SDL_ttf: cannot start: ") + TTF_GetError() + "; text is not drawn");
    fonts_failed_ = true;
  }
}

TextCache::~TextCache() {
  for (auto& [key, e] : lines_)
    if (e.line.texture) SDL_DestroyTexture(e.line.texture);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

// One failed open sets fonts_failed_, which stops loading for every size and keeps the error from
// being logged on each draw.
TTF_Font* TextCache::font(int pixelSize) {
  if (fonts_failed_) return nullptr;
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(PARKING_FONT_FILE, pixelSize);
  if (!f) {
    Log::error(std::string("SDL_ttf: cannot open ") + PARKING_FONT_FILE + ": " + TTF_GetError() +
               "; text is not drawn");
    fonts_failed_ = true;
    return nullptr;
  }
  fonts_.emplace(pixelSize, f);
  return f;
}

TextCache::Line TextCache::get(const std::string& text, int pixelSize) {
  if (text.empty() || pixelSize <= 0) return {};
  // Clamped before the key is built, so sizes 600 and 512 share one entry.
  pixelSize = std::min(pixelSize, 512);
  const auto key = std::make_pair(text, pixelSize);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    Line line;
    if (TTF_Font* f = font(pixelSize)) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        line.texture = SDL_CreateTextureFromSurface(renderer_, s);
        line.width = s->w;
        line.height = s->h;
        SDL_FreeSurface(s);
      }
    }
    // A failed render is stored too, as a null texture, and is not retried while the entry lives.
    it = lines_.emplace(key, Entry{line, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.line;
}

void TextCache::endFrame() {
  ++frame_;
  constexpr long kKeepFrames = 300;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // A line last used at frame 0 survives frame 300 and goes at 301.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.line.texture && onFree) onFree(it->second.line.texture);
      if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}
