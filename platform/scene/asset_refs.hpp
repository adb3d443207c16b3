#pragma once
// Names of assets as scene data gives them. The front end turns them into textures and sounds.
#include <memory>
#include <string>

struct SpritePicture;

// A picture by name, e.g. "car_red" for sprites/car_red.png (EngineConfig::assetFile). Empty means
// none. A sprite made at run time from downloaded pixels (makeSprite) carries them instead, and
// its name only describes it.
struct Sprite {
  static constexpr const char* kDescription = "a sprite name";
  Sprite() = default;
  Sprite(std::string spriteName) : name(std::move(spriteName)) {}  // NOLINT: names convert
  Sprite(const char* spriteName) : name(spriteName) {}             // NOLINT

  std::string name;
  std::shared_ptr<const SpritePicture> picture;
  bool operator==(const Sprite&) const = default;
  bool empty() const { return name.empty() && !picture; }
};

// A text file by name, e.g. "shop_sample.csv" for text/shop_sample.csv. Empty means none.
struct TextAsset {
  static constexpr const char* kDescription = "a text file name";
  std::string name;
  bool operator==(const TextAsset&) const = default;
  bool empty() const { return name.empty(); }
  // Where EngineConfig::assetFile finds it.
  std::string path() const { return "text/" + name; }
  // Scene data names files, never paths.
  bool plainName() const {
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
  }
};

// A sound by name, e.g. "engine_loop" for sounds/engine_loop.wav. Empty means none.
struct AudioClip {
  static constexpr const char* kDescription = "a sound name";
  std::string name;
  bool operator==(const AudioClip&) const = default;
  bool empty() const { return name.empty(); }
};
