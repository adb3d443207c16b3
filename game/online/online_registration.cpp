/*
 * Ties registry names to the members of the shop, sharing and ad start-up components. Each kind
 * lists its members by pointer, or through a lambda where the value is computed. The names are
 * strings separate from the C++ identifiers, so renaming a member leaves its registered name as it
 * was. The interstitial manager is registered apart, by register_admob.
 */
#include "game/online/online_registration.hpp"

#include "game/online/ad_behaviour.hpp"
#include "game/online/ad_zone_behaviour.hpp"
#include "game/online/csv_reader.hpp"
#include "game/online/link_button.hpp"
#include "game/online/shop_controller.hpp"
#include "game/online/shop_link.hpp"
#include "game/online/social_canvas_button.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/rect_transform.hpp"

void register_online(ComponentRegistry& registry) {
  registry.kind<CSVReader>("CSVReader").field("csvFile", &CSVReader::csvFile);

  // _loading is private; ShopController declares this function a friend so that its address can be
  // taken here.
  registry.kind<ShopController>("ShopController")
      .field("url", &ShopController::url)
      .field("msgOnFail", &ShopController::msgOnFail)
      .state("_loading", &ShopController::_loading)
      .operation("retry", &ShopController::retry);

  registry.kind<LinkButton>("LinkButton")
      .field("link", &LinkButton::link)
      .operation("action", &LinkButton::action);

  // Only link is public here. The other members are reached through friendship and get their
  // values at run time: the texts from the property setters, the child references from onEnable().
  registry.kind<ShopLink>("ShopLink")
      .field("link", &ShopLink::link)
      .state("_name", &ShopLink::_name)
      .state("_text", &ShopLink::_text)
      .state("_price", &ShopLink::_price)
      .state("_imgLink", &ShopLink::_imgLink)
      .state("_buttonBuy", &ShopLink::_buttonBuy)
      .state("_inputName", &ShopLink::_inputName)
      .state("_inputDescription", &ShopLink::_inputDescription)
      .state("_inputPrice", &ShopLink::_inputPrice)
      .state("_inputImage", &ShopLink::_inputImage);

  // The registered name leaves out the game_core namespace.
  registry.kind<game_core::SocialCanvasButton>("SocialCanvasButton")
      .field("title", &game_core::SocialCanvasButton::title)
      .field("url", &game_core::SocialCanvasButton::url)
      .field("caption", &game_core::SocialCanvasButton::caption)
      .field("description", &game_core::SocialCanvasButton::description)
      .field("hashtags", &game_core::SocialCanvasButton::hashtags)
      .field("variableName", &game_core::SocialCanvasButton::variableName)
      .field("FBAppID", &game_core::SocialCanvasButton::FBAppID)
      .field("FBRedirectUri", &game_core::SocialCanvasButton::FBRedirectUri)
      .operation("action", &game_core::SocialCanvasButton::action);

  // The enumerators are listed by hand, so one added to AdSystems has no name here until it gets
  // its own pair.
  registry.enumeration<AdSystems>(
      "AdSystems", {{"none", AdSystems::none},
                    {"AdmobManager", AdSystems::AdmobManager},
                    {"AdmobManagerInterstitialOnly", AdSystems::AdmobManagerInterstitialOnly},
                    {"AdmobManagerBannerOnly", AdSystems::AdmobManagerBannerOnly}});
  registry.kind<AdBehaviour>("AdBehaviour").field("adSystem", &AdBehaviour::adSystem);

  registry.kind<adZoneBehaviour>("adZoneBehaviour")
      .field("bannerHeight", &adZoneBehaviour::bannerHeight)
      .field("bannerWidth", &adZoneBehaviour::bannerWidth)
      .field("bodyScreen", &adZoneBehaviour::bodyScreen)
      .field("_recTransform", &adZoneBehaviour::_recTransform)
      .property("realBannerResolution", [](const adZoneBehaviour& z) {
        // The size goes out as two floats, width first: the default banner at 160 dpi gives 320
        // and 50.
        const Vec2 r = z.realBannerResolution();
        return std::vector<float>{r.x, r.y};
      });
}
