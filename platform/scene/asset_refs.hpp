#pragma once
// Names of assets as scene data gives them. The front end turns them into textures and sounds.
#include <string>

// A picture by name, e.g. "car_red" for sprites/car_red.png (EngineConfig::assetFile). Empty means
// none.
struct Sprite {
  static constexpr const char* kDescription = "a sprite name";
  std::string name;
  bool operator==(const Sprite&) const = default;
  bool empty() const { return name.empty(); }
};

// A sound by name, e.g. "engine_loop" for sounds/engine_loop.wav. Empty means none.
struct AudioClip {
  static constexpr const char* kDescription = "a sound name";
  std::string name;
  bool operator==(const AudioClip&) const = default;
  bool empty() const { return name.empty(); }
};
