#include "backends/sdl/baked_copies.hpp"

#include "backends/sdl/texture_cache.hpp"

namespace {

// Frames a copy may go unused before its texture is freed (two seconds at 60 frames a second).
constexpr long kKeepFrames = 120;

}  // namespace

BakedCopies::~BakedCopies() {
  for (auto& [key, entry] : entries_)
    if (entry.baked) SDL_DestroyTexture(entry.baked);
}

SDL_Texture* BakedCopies::get(SDL_Texture* source, const SDL_Rect* src, int width, int height,
                              SDL_Color tint) {
  if (width <= 0 || height <= 0) return nullptr;
  const Key key{source,
                src ? src->x : 0,
                src ? src->y : 0,
                src ? src->w : -1,
                src ? src->h : -1,
                width,
                height,
                (Uint32{tint.r} << 24) | (Uint32{tint.g} << 16) | (Uint32{tint.b} << 8) | tint.a};
  auto [it, added] = entries_.try_emplace(key, Entry{nullptr, frame_, frame_});
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  // Baked from the second frame it is drawn in: a copy that changes every frame never is.
  if (!entry.baked && entry.firstFrame < frame_) entry.baked = bake(key, source, src, tint);
  return entry.baked;
}

SDL_Texture* BakedCopies::bake(const Key& key, SDL_Texture* source, const SDL_Rect* src,
                               SDL_Color tint) {
  SDL_Texture* baked =
      SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
  if (!baked) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, baked) != 0) {
    SDL_DestroyTexture(baked);
    return nullptr;
  }
  // The source's own pixels, scaled and tinted, alpha and all: no blending into the clear.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(source, tint.a);
  SDL_RenderCopy(renderer_, source, src, nullptr);
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetTextureBlendMode(baked, SDL_BLENDMODE_BLEND);
  return baked;
}

void BakedCopies::endFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.baked) SDL_DestroyTexture(it->second.baked);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void BakedCopies::forget(SDL_Texture* source) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first.source == source) {
      if (it->second.baked) SDL_DestroyTexture(it->second.baked);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}
