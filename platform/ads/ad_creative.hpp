#pragma once
// The advertisements that ship with the game: one small JSON description per creative in
// assets/ads/ (a title, a line of text, a sprite name and, for videos, a length), e.g.
//   {"format": "interstitial", "title": "Truck Parking", "body": "Back it in.",
//    "sprite": "ad_truck_parking"}
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/asset_refs.hpp"

class Engine;

enum class AdFormat { Interstitial, Video };

struct AdCreative {
  std::string id;  // the file name without ".json"
  AdFormat format = AdFormat::Interstitial;
  std::string title;
  std::string body;
  Sprite sprite;
  // How long the ad stays up before it closes by itself; 0 leaves it to the service.
  float seconds = 0.0f;
};

// One description; on failure sets `error` to where and what (a JSON pointer and the expected
// value) and returns nothing.
std::optional<AdCreative> parseAdCreative(std::string_view id, std::string_view text,
                                          std::string* error);

// The creatives in a folder, read on first use in file-name order. Files that do not parse are
// logged once (file and reason) and left out.
class AdCatalogue {
 public:
  explicit AdCatalogue(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // The engine's catalogue of assets/ads/, created on first use.
  static AdCatalogue& of(Engine& engine);

  // The creatives of a format take turns; null when the folder has none of that format.
  std::shared_ptr<const AdCreative> next(AdFormat format);
  const std::vector<std::shared_ptr<const AdCreative>>& creatives();

 private:
  void readOnce();

  std::filesystem::path dir_;
  bool read_ = false;
  std::vector<std::shared_ptr<const AdCreative>> creatives_;
  std::size_t turn_[2] = {0, 0};
};
