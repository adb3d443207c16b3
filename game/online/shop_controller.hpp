#pragma once
// The shop screen: downloads the catalogue when the screen starts and fills the entries
// "Product0", "Product1"... under its object, one per catalogue line. While the download runs
// the "message" child is shown; if it fails, only "logo" and "message" stay, the message saying
// msgOnFail.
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
  // Fills the entries from catalogue text: line y goes to the child "Product" + y.
  void ShowProducts(const std::string& data);
};
