#pragma once
// The shop screen: downloads the catalogue when the screen starts and fills the entries
// "Product0", "Product1"... under its object, one per catalogue line. While the download runs
// the "message" child is shown; if it fails, or its text is refused, only "logo" and "message"
// stay, the message saying msgOnFail: the screen never stays on its loading message.
#include <string>

#include "platform/core/component.hpp"

class ShopController : public Component {
 public:
  ShopController();

  std::string url;
  std::string msgOnFail;

  void start() override;

  // The download routine: text of `uri`, then the entries filled or the failure shown.
  Routine GetRequest(std::string uri);
  // Fills the entries from catalogue text: line y goes to the child "Product" + y. False, with
  // the failure shown as for a download that failed, when the text is refused (a grid too
  // large) or cannot be taken apart.
  bool ShowProducts(const std::string& data);

 private:
  // Only "logo" and "message" stay, the message saying msgOnFail.
  void showFailure();
};
