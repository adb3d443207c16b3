#pragma once
// SDL's software renderer blends a scaled or tinted copy pixel by pixel through its generic
// blitter, several times slower than a plain 1:1 copy. A copy drawn the same way in frame after
// frame (a wall, a control, a label) is baked once into a texture of its drawn size and tint,
// and from then on copied 1:1. Copies that change every frame (a fade, a zoom) are not baked.
#include <map>

#include "backends/sdl/sdl_include.hpp"

class BakedCopies {
 public:
  explicit BakedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~BakedCopies();
  BakedCopies(const BakedCopies&) = delete;
  BakedCopies& operator=(const BakedCopies&) = delete;

  // The texture holding `src` of `source` (all of it when null) scaled to width x height and
  // tinted, or null while the copy is not worth baking (seen in one frame only so far).
  SDL_Texture* get(SDL_Texture* source, const SDL_Rect* src, int width, int height, SDL_Color tint);
  // Call once per frame: lets go of copies unused for a while.
  void endFrame();
  // A source texture is about to be destroyed: its copies go with it.
  void forget(SDL_Texture* source);

 private:
  struct Key {
    SDL_Texture* source;
    int srcX, srcY, srcW, srcH;  // srcW -1: the whole source
    int width, height;
    Uint32 tint;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    SDL_Texture* baked = nullptr;
    long firstFrame = 0;
    long lastUsed = 0;
  };
  SDL_Texture* bake(const Key& key, SDL_Texture* source, const SDL_Rect* src, SDL_Color tint);

  SDL_Renderer* renderer_;
  long frame_ = 0;
  std::map<Key, Entry> entries_;
};
