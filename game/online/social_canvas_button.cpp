/*
 * Builds a share address from the button's texts and a stored number, then opens it in the
 * browser. The constructor fills in defaults from the online settings, and start() lets the
 * store's own entries replace them. action() builds the address anew at each press, so it carries
 * the number stored at that moment.
 */
#include "game/online/social_canvas_button.hpp"

#include "game/online/online_settings.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/browser.hpp"
#include "platform/net/percent_encoding.hpp"
#include "platform/ui/toast.hpp"

namespace game_core {

SocialCanvasButton::SocialCanvasButton() {
  const OnlineSettings settings = OnlineSettings::current();
  url = settings.makerUrl();
  FBAppID = settings.appId();
  FBRedirectUri = settings.makerUrl();
}

void SocialCanvasButton::start() {
  const PreferenceStore& prefs = engine().prefs();
  const std::string website = prefs.getString("website");
  const std::string twitter = prefs.getString("twitter");
  const std::string fbk = prefs.getString("fbk");
  // Only non-empty entries replace a field; "website" sets the page address and the redirect
  // address together.
  if (!website.empty()) {
    url = website;
    FBRedirectUri = website;
  }
  if (!twitter.empty()) hashtags = twitter;
  if (!fbk.empty()) FBAppID = fbk;
}

std::string SocialCanvasButton::shareAddress() const {
  // The number under variableName is appended to the description: "Level " with 7 stored gives
  // "Level 7".
  const std::string shared = description + std::to_string(engine().prefs().getInt(variableName));
  const OnlineSettings settings(&engine().prefs());
  // The object's tag picks the service: "facebook" gives the feed dialog, any other tag the status
  // page.
  if (gameObject().compareTag("facebook")) {
    // The link and the picture are always the maker's own pages, whatever `url` says.
    const std::string maker = settings.makerUrl();
    return settings.socialUrl() + "/dialog/feed?app_id=" + FBAppID + "&link=" + maker +
           "&picture=" + maker + "/assets/img/p07.png" + "&name=" + escapeDataString(title) +
           "&caption=" + escapeUriString(caption) + "&description=" + escapeDataString(shared) +
           "&redirect_uri=" + FBRedirectUri;
  }
  // hashtags is used only on this path and goes directly before the text, with no separator added.
  return settings.statusUrl() + "/home?status=" + escapeDataString(hashtags) +
         escapeUriString(shared);
}

void SocialCanvasButton::action() {
  // The share page is all there is: without a browser to show it the player is told.
  if (!Browser::of(engine()).open(shareAddress()))
    showToast(engine(), "Could not open a web browser to share");
}

}  // namespace game_core
