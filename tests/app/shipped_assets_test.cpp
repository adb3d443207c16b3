// Every sprite and sound that the shipped scenes, ad creatives and component defaults name must be
// a file the game can load: a missing one draws nothing or stays silent without any error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/runners/runtime.hpp"
#include "backends/picture/picture_io.hpp"
#include "platform/ads/ad_creative.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/scene/asset_refs.hpp"
#include "platform/scene/registry.hpp"

namespace {

// Names found, each with the first place that uses it (for the failure message).
struct AssetNames {
  // Keyed by asset name, so a sprite used in many places is loaded and reported once.
  std::map<std::string, std::string> sprites;
  std::map<std::string, std::string> sounds;
};

// None stands for fields that hold no asset; their values must not be passed to note().
enum class AssetType { None, Sprite, Sound };

// Sprite, AudioClip and lists of them are told apart by the field's description.
AssetType assetTypeOf(const FieldInfo& field) {
  // The match is on the exact text. If the wording of a description or of "a list of " changed in
  // the registry alone, such fields would come out as None and their assets would go unchecked.
  const std::string sprite = Sprite::kDescription, sound = AudioClip::kDescription;
  if (field.typeName == sprite || field.typeName == "a list of " + sprite) return AssetType::Sprite;
  if (field.typeName == sound || field.typeName == "a list of " + sound) return AssetType::Sound;
  return AssetType::None;
}

// Expects Sprite or Sound: any other type would be filed under sounds. Lists are handled by
// calling itself for each item, so a list entry that is neither a name nor a list is reported as
// well.
void note(AssetNames& names, AssetType type, const Json& value, const std::string& where) {
  auto& into = type == AssetType::Sprite ? names.sprites : names.sounds;
  if (value.is_string()) {
    // An empty name means no asset is chosen. emplace leaves an existing entry alone, which is
    // what keeps the first place of use.
    if (!value.get<std::string>().empty()) into.emplace(value.get<std::string>(), where);
  } else if (value.is_array()) {
    for (const Json& item : value)
      note(names, type, item, where);
  } else {
    ADD_FAILURE() << where << ": expected a name or a list of names, got " << value.dump();
  }
}

// Walks an object and its children depth first, extending the path on the way down: "x.json:"
// becomes "x.json:/Canvas", then "x.json:/Canvas/losePanel". Problems are recorded without
// stopping, so one run lists them all.
void collectObject(const ComponentRegistry& registry, const Json& object, const std::string& where,
                   AssetNames& names) {
  // A prefab instance may have no name of its own, so "?" takes its place in the path.
  const std::string path = where + "/" + object.value("name", std::string("?"));
  for (const Json& component : object.value("components", Json::array())) {
    const std::string kindName = component.value("kind", std::string());
    const ComponentKind* kind = registry.find(kindName);
    if (!kind) {
      ADD_FAILURE() << path << ": unknown component kind \"" << kindName << "\"";
      continue;
    }
    for (const auto& [key, value] : component.items()) {
      const FieldInfo* field = kind->field(key);
      if (!field) continue;  // "kind", or a key the scene loading tests reject
      const AssetType type = assetTypeOf(*field);
      if (type != AssetType::None) note(names, type, value, path + " " + kindName + "." + key);
    }
  }
  // A prefab instance's overrides: "PATH:KIND.FIELD" keys.
  const Json overrides = object.value("overrides", Json::object());
  // The overrides are held in a named variable because items() refers to the object it is called
  // on; a temporary would be gone before the loop body ran.
  for (const auto& [key, value] : overrides.items()) {
    const auto colon = key.find(':');
    // The search starts at the colon so that dots in the object path are skipped. In
    // "a.b:SpriteRenderer.sprite" the colon is at 3 and the dot at 18, giving the 14 characters of
    // the kind and then "sprite".
    const auto dot = key.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos) continue;
    const ComponentKind* kind = registry.find(key.substr(colon + 1, dot - colon - 1));
    const FieldInfo* field = kind ? kind->field(key.substr(dot + 1)) : nullptr;
    if (!field) continue;  // the scene loading tests reject it
    const AssetType type = assetTypeOf(*field);
    if (type != AssetType::None) note(names, type, value, path + " " + key);
  }
  for (const Json& child : object.value("children", Json::array()))
    collectObject(registry, child, path, names);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The iterator's order is unspecified; the sorted set makes the first place of use the same on
// each run. Subfolders are not searched.
std::set<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir) {
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") files.insert(entry.path());
  return files;
}

// Scenes come first, then prefabs, ads and component defaults. As the first use is kept, a default
// sprite that a scene also names is reported under the scene.
AssetNames shippedAssetNames() {
  const ComponentRegistry& registry = gameRegistry();
  const std::filesystem::path assets = PARKING_ASSET_DIR;
  AssetNames names;

  const auto scenes = jsonFilesIn(assets / "scenes");
  EXPECT_FALSE(scenes.empty()) << "no scenes under " << assets;
  for (const auto& file : scenes) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // reported below so that the other files are still examined.
    const Json scene = Json::parse(readFile(file), nullptr, false);
    if (scene.is_discarded() || !scene.is_object()) {
      ADD_FAILURE() << file << ": not a JSON object";
      continue;
    }
    for (const Json& object : scene.value("objects", Json::array()))
      collectObject(registry, object, file.filename().string() + ":", names);
  }
  // Prefabs are one object each; what scenes place from them is named there.
  for (const auto& file : jsonFilesIn(assets / "prefabs")) {
    const Json prefab = Json::parse(readFile(file), nullptr, false);
    if (prefab.is_discarded() || !prefab.is_object()) {
      ADD_FAILURE() << file << ": not a JSON object";
      continue;
    }
    collectObject(registry, prefab, file.filename().string() + ":", names);
  }

  const auto ads = jsonFilesIn(assets / "ads");
  EXPECT_FALSE(ads.empty()) << "no ad creatives under " << assets;
  for (const auto& file : ads) {
    std::string error;
    const auto creative = parseAdCreative(file.stem().string(), readFile(file), &error);
    if (!creative) {
      ADD_FAILURE() << file << ": " << error;
      continue;
    }
    // A creative without a sprite is allowed and adds no name.
    if (!creative->sprite.empty())
      names.sprites.emplace(creative->sprite.name, file.filename().string() + " sprite");
  }

  // Names a component starts with when the scene leaves the field out.
  for (const std::string& kindName : registry.kindNames()) {
    const ComponentKind* kind = registry.find(kindName);
    // A kind without a create function cannot be instantiated here, so it has no defaults to read.
    if (!kind || !kind->create) continue;
    // No scene data is applied to this component, so reading its fields gives their starting
    // values.
    const auto component = kind->create();
    for (const FieldInfo& field : kind->fields) {
      const AssetType type = assetTypeOf(field);
      if (type != AssetType::None && field.read)
        note(names, type, field.read(*component), kindName + "." + field.name + " by default");
    }
  }
  return names;
}

TEST(ShippedAssets, EverySpriteAndSoundNamedIsGenerated) {
  const AssetNames names = shippedAssetNames();
  // Without these two checks, a collection that found nothing would let both loops below pass
  // without testing a file.
  ASSERT_FALSE(names.sprites.empty());
  ASSERT_FALSE(names.sounds.empty());
  const EngineConfig config;
  for (const auto& [name, where] : names.sprites) {
    const auto file = config.assetFile(std::filesystem::path("sprites") / (name + ".png"));
    RgbaPicture picture;
    std::string error;
    // The picture is read in full rather than just looked up, so a file that exists but cannot be
    // decoded fails too.
    EXPECT_TRUE(readPictureFile(file, picture, error))
        << "sprite \"" << name << "\" (used by " << where << "): " << error;
  }
  for (const auto& [name, where] : names.sounds) {
    const auto file = config.assetFile(std::filesystem::path("sounds") / (name + ".wav"));
    std::string error;
    // Requiring a length above zero also catches a sound file that exists but holds no audio.
    EXPECT_GT(wavDurationSeconds(file, error), 0.0f)
        << "sound \"" << name << "\" (used by " << where << "): " << error;
  }
}

}  // namespace
