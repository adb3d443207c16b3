/*
 * Keeps two sets of textures: named sprites stay until the cache is destroyed, while textures of
 * sprites made from pixels go once their picture has expired. Both are built by make, which also
 * records fully opaque ones in opaque_. Callers borrow the textures, and white_ stands in wherever
 * one could not be made. The renderer and the config have to outlive the cache.
 */
#include "backends/sdl/texture_cache.hpp"

#include <cstdint>
#include <vector>

#include "backends/picture/picture_io.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/picture_sprite.hpp"
#include "platform/util/log.hpp"

SDL_Texture* textureFromPicture(SDL_Renderer* renderer, const RgbaPicture& picture) {
  // ARGB8888 is what renderers hold natively and what SDL's fast software blitters take.
  SDL_Texture* t = SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                     picture.width, picture.height);
  if (!t) {
    Log::error(std::string("SDL: cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  const int pitch = picture.width * 4;
  std::vector<std::uint8_t> pixels(picture.pixels.size());
  // RGBA32 means the bytes R, G, B, A in memory on any byte order. Both formats take 4 bytes a
  // pixel, so one pitch serves source and target.
  SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_RGBA32, picture.pixels.data(),
                    pitch, kTextureFormat, pixels.data(), pitch);
  SDL_UpdateTexture(t, nullptr, pixels.data(), pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

namespace {

// Looks at each fourth byte, the alpha; a single 254 makes the picture count as not opaque.
bool everyPixelOpaque(const RgbaPicture& picture) {
  for (std::size_t i = 3; i < picture.pixels.size(); i += 4)
    if (picture.pixels[i] != 255) return false;
  return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const EngineConfig& config)
    : renderer_(renderer), config_(config) {
  RgbaPicture w;
  w.width = w.height = 4;
  w.pixels.assign(4 * 4 * 4, 255);
  white_ = make(w);
}

SDL_Texture* TextureCache::make(const RgbaPicture& picture) {
  SDL_Texture* texture = textureFromPicture(renderer_, picture);
  if (texture && everyPixelOpaque(picture)) opaque_.insert(texture);
  return texture;
}

TextureCache::~TextureCache() {
  for (auto& [name, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [key, p] : pictures_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* TextureCache::get(const std::string& sprite) {
  if (sprite.empty()) return white_;
  auto it = textures_.find(sprite);
  // A null result from load is stored as well, so a bad file is read and logged once.
  if (it == textures_.end()) it = textures_.emplace(sprite, load(sprite)).first;
  return it->second ? it->second : white_;
}

SDL_Texture* TextureCache::get(const Sprite& sprite) {
  if (!sprite.picture) return get(sprite.name);
  auto it = pictures_.find(sprite.picture.get());
  // The key is a bare address, which a later picture may reuse; the weak pointer tells whether the
  // entry still belongs to a living picture.
  if (it != pictures_.end() && !it->second.picture.expired())
    return it->second.texture ? it->second.texture : white_;
  // A new picture: first let go of the textures of pictures no sprite shows any more.
  for (auto p = pictures_.begin(); p != pictures_.end();) {
    // Swept before the new entry is stored, since that may land on an expired entry's key and
    // would overwrite its texture pointer without freeing it.
    if (p->second.picture.expired()) {
      // A later texture can get the same address and would otherwise be taken for opaque.
      opaque_.erase(p->second.texture);
      // The callback runs while the texture still exists, so its holder can drop references first.
      if (p->second.texture && onFree) onFree(p->second.texture);
      if (p->second.texture) SDL_DestroyTexture(p->second.texture);
      p = pictures_.erase(p);
    } else {
      ++p;
    }
  }
  SDL_Texture* texture = make(sprite.picture->pixels);
  pictures_[sprite.picture.get()] = {sprite.picture, texture};
  return texture ? texture : white_;
}

SDL_Texture* TextureCache::load(const std::string& sprite) {
  // Sprite names come from scene data: plain names only.
  if (sprite.find_first_of("/\\") != std::string::npos || sprite.find("..") != std::string::npos) {
    Log::error("Sprite \"" + sprite + "\": a sprite name may not contain a path");
    return nullptr;
  }
  RgbaPicture picture;
  std::string error;
  const auto file = config_.assetFile(std::filesystem::path("sprites") / (sprite + ".png"));
  if (!readPictureFile(file, picture, error)) {
    Log::error("Sprite \"" + sprite + "\": " + error + "; drawn as a plain rectangle");
    return nullptr;
  }
  return make(picture);
}
