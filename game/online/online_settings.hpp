#pragma once
// The web addresses and identifiers of the online features. Each has a built-in default that a
// string in the record store replaces when it is not empty (README, "Online settings").
#include <string>

class PreferenceStore;

class OnlineSettings {
 public:
  static constexpr const char* kMakerUrlKey = "maker_url";
  static constexpr const char* kShopUrlKey = "shop_url";
  static constexpr const char* kSocialUrlKey = "social_url";
  static constexpr const char* kStatusUrlKey = "status_url";
  static constexpr const char* kAppIdKey = "social_app_id";

  static constexpr const char* kDefaultMakerUrl = "https://quillmarsh.example";
  static constexpr const char* kShopPath = "/projects/shop_test.txt";
  static constexpr const char* kDefaultSocialUrl = "https://social.example";
  static constexpr const char* kDefaultStatusUrl = "https://status.example";
  static constexpr const char* kDefaultAppId = "quillmarsh-parking";

  // Reads from `prefs`; with none, every value is its default.
  explicit OnlineSettings(const PreferenceStore* prefs) : prefs_(prefs) {}
  // The settings of the running engine (defaults when there is none).
  static OnlineSettings current();

  // The maker's web address (scheme and host), without a final slash.
  std::string makerUrl() const;
  // The shop catalogue's address: on the maker's host unless stored.
  std::string shopUrl() const;
  // The social network's and the short-message service's addresses (scheme and host).
  std::string socialUrl() const;
  std::string statusUrl() const;
  // The game's application identifier at the social network.
  std::string appId() const;

 private:
  std::string stored(const char* key, const std::string& fallback) const;
  const PreferenceStore* prefs_;
};
