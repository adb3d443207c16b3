/*
 * Turns JSON files into ad descriptions and hands them out in rotation. The parser is strict: the
 * first problem it meets rejects the whole description and is reported through `error`. The
 * catalogue scans its folder on the first request, keeps what parsed, and serves later requests
 * from memory, sharing each creative with its callers.
 */
#include "platform/ads/ad_creative.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

namespace {

using Json = nlohmann::json;

// Returns false so that a caller can record the message and fail in one expression.
bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool readString(const Json& j, const char* key, bool required, std::string* out,
                std::string* error) {
  auto it = j.find(key);
  // A missing optional key succeeds and leaves `out` as it was; a key that is present with null is
  // still an error.
  if (it == j.end())
    return !required || fail(error, std::string("/") + key + ": missing, expected a string");
  if (!it->is_string())
    return fail(error, std::string("/") + key + ": expected a string, got " + it->dump());
  *out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<AdCreative> parseAdCreative(std::string_view id, std::string_view text,
                                          std::string* error) {
  // The false argument turns exceptions off, so malformed text comes back as a discarded value.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    fail(error, "not valid JSON");
    return std::nullopt;
  }
  if (!j.is_object()) {
    fail(error, "expected an object with \"format\" and \"title\"");
    return std::nullopt;
  }
  for (const auto& [key, value] : j.items()) {
    // Rejecting unknown keys makes a misspelt optional key show up as an error instead of being
    // silently ignored.
    if (key != "format" && key != "title" && key != "body" && key != "sprite" && key != "seconds") {
      fail(error, "/" + key + ": unknown key, expected format, title, body, sprite or seconds");
      return std::nullopt;
    }
  }
  AdCreative c;
  c.id = std::string(id);
  std::string format;
  if (!readString(j, "format", true, &format, error)) return std::nullopt;
  if (format == "interstitial") {
    c.format = AdFormat::Interstitial;
  } else if (format == "video") {
    c.format = AdFormat::Video;
  } else {
    fail(error, "/format: expected \"interstitial\" or \"video\", got \"" + format + "\"");
    return std::nullopt;
  }
  if (!readString(j, "title", true, &c.title, error)) return std::nullopt;
  if (!readString(j, "body", false, &c.body, error)) return std::nullopt;
  if (!readString(j, "sprite", false, &c.sprite.name, error)) return std::nullopt;
  if (auto it = j.find("seconds"); it != j.end()) {
    // The type test must come first, because get<double>() throws on a value that is not a number.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0.0 ||
        it->get<double>() > 600.0) {
      fail(error,
           "/seconds: expected a number of seconds above 0 and at most 600, got " + it->dump());
      return std::nullopt;
    }
    c.seconds = it->get<float>();
  }
  return c;
}

AdCatalogue& AdCatalogue::of(Engine& engine) {
  if (AdCatalogue* catalogue = engine.services().get<AdCatalogue>()) return *catalogue;
  return engine.services().install(std::make_shared<AdCatalogue>(engine.config().assetDir / "ads"));
}

const std::vector<std::shared_ptr<const AdCreative>>& AdCatalogue::creatives() {
  readOnce();
  return creatives_;
}

std::shared_ptr<const AdCreative> AdCatalogue::next(AdFormat format) {
  readOnce();
  std::vector<std::shared_ptr<const AdCreative>> matching;
  for (const auto& c : creatives_)
    if (c->format == format) matching.push_back(c);
  if (matching.empty()) return nullptr;
  std::size_t& turn = turn_[format == AdFormat::Video ? 1 : 0];
  // Each format has its own counter, so showing videos does not advance the interstitials. With
  // two matching creatives the turns 0, 1, 2 pick the first, the second and the first again.
  return matching[turn++ % matching.size()];
}

void AdCatalogue::readOnce() {
  if (read_) return;
  // Set before the folder is checked, so a missing folder is logged once and not looked for again.
  read_ = true;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir_, ec)) {
    Log::error("ads: no creatives folder at " + dir_.string());
    return;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
      files.push_back(entry.path());
  // Directory iteration has no specified order; sorting makes the rotation the same on every run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Log::error(file.string() + ": cannot be read");
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // The file name without its extension becomes the id, and `error` is filled only when parsing
    // fails.
    auto creative = parseAdCreative(file.stem().string(), text.str(), &error);
    if (creative)
      creatives_.push_back(std::make_shared<const AdCreative>(std::move(*creative)));
    else
      Log::error(file.string() + ": " + error);
  }
}
