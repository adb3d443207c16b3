#pragma once
// The shop screen: downloads the catalogue when the screen starts and fills the entries
// "Product0", "Product1"... under its object, one per catalogue line. While the download runs
// the "message" child is shown; if it fails (no connection, or an answer with an error status,
// which is an error page and no catalogue), or its text is refused, only "logo", "message" and
// "retryButton" stay, the message saying msgOnFail: the screen never stays on its loading
// message. retry() (the button's press) shows the screen again and downloads anew.
#include <string>

#include "platform/core/component.hpp"

class ComponentRegistry;

class ShopController : public Component {
 public:
  ShopController();

  std::string url;
  std::string msgOnFail;

  void start() override;
  // Downloads again after a failure; nothing while a download runs.
  void retry();
  bool loading() const { return _loading; }

  // The download routine: text of `uri`, then the entries filled or the failure shown.
  Routine GetRequest(std::string uri);
  // Fills the entries from catalogue text: line y goes to the child "Product" + y. False, with
  // the failure shown as for a download that failed, when the text is refused (a grid too
  // large) or cannot be taken apart.
  bool ShowProducts(const std::string& data);

 private:
  friend void register_online(ComponentRegistry& registry);
  static constexpr const char* kRetryButton = "retryButton";
  // Only "logo", "message" and "retryButton" stay, the message saying msgOnFail.
  void showFailure();
  bool _loading = false;
  std::string loadingText_;  // the message's own text, shown again while a retry loads
};
