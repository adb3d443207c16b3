/*
 * Resolves each online address or identifier from the record store, falling back to a built-in
 * default.
 */
#include "game/online/online_settings.hpp"

#include "platform/core/engine.hpp"
#include "platform/store/preference_store.hpp"

OnlineSettings OnlineSettings::current() {
  Engine* engine = Engine::current();
  return OnlineSettings(engine ? &engine->prefs() : nullptr);
}

std::string OnlineSettings::stored(const char* key, const std::string& fallback) const {
  if (!prefs_) return fallback;
  // An empty stored string counts as not set, so clearing a value restores its default.
  std::string value = prefs_->getString(key);
  return value.empty() ? fallback : value;
}

std::string OnlineSettings::makerUrl() const {
  std::string url = stored(kMakerUrlKey, kDefaultMakerUrl);
  // Removes every trailing slash, because callers append paths that begin with one.
  while (!url.empty() && url.back() == '/')
    url.pop_back();
  return url;
}

std::string OnlineSettings::shopUrl() const {
  // Without a stored shop address, a stored maker address moves the catalogue to that host too.
  return stored(kShopUrlKey, makerUrl() + kShopPath);
}

std::string OnlineSettings::socialUrl() const {
  return stored(kSocialUrlKey, kDefaultSocialUrl);
}

std::string OnlineSettings::statusUrl() const {
  return stored(kStatusUrlKey, kDefaultStatusUrl);
}

std::string OnlineSettings::appId() const {
  return stored(kAppIdKey, kDefaultAppId);
}
