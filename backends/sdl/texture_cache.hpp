#pragma once
// Sprite textures by name, loaded from sprites/NAME.png on first use and kept for the run.
// A missing or broken file is logged once and drawn as a plain white rectangle.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backends/sdl/sdl_include.hpp"

struct EngineConfig;
struct RgbaPicture;
struct Sprite;
struct SpritePicture;

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, const EngineConfig& config);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a sprite, or the white texture for an empty name or an unusable file.
  SDL_Texture* get(const std::string& sprite);
  // A named sprite as above; a sprite made from pixels gets a texture of its own, freed once
  // the last copy of the sprite is gone.
  SDL_Texture* get(const Sprite& sprite);
  SDL_Texture* white() const { return white_; }
  // Told of each texture the cache frees before the end of the run.
  std::function<void(SDL_Texture*)> onFree;
  // True for a texture of this cache whose every pixel is opaque: drawn at full alpha it can
  // be copied without blending.
  bool opaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }

 private:
  SDL_Texture* load(const std::string& sprite);
  SDL_Texture* make(const RgbaPicture& picture);

  SDL_Renderer* renderer_;
  const EngineConfig& config_;
  SDL_Texture* white_ = nullptr;
  std::map<std::string, SDL_Texture*> textures_;  // null entries: failed loads, not retried
  struct PictureTexture {
    std::weak_ptr<const SpritePicture> picture;
    SDL_Texture* texture = nullptr;
  };
  std::map<const SpritePicture*, PictureTexture> pictures_;
  std::set<SDL_Texture*> opaque_;
};

// The pixel format of the textures and of the offscreen frame.
inline constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// An SDL texture of an RGBA picture, or null with the SDL error logged.
struct RgbaPicture;
SDL_Texture* textureFromPicture(SDL_Renderer* renderer, const RgbaPicture& picture);
