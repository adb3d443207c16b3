#pragma once
// A button that opens a web address in the player's browser (its press calls action()).
#include <string>

#include "platform/core/component.hpp"

class LinkButton : public Component {
 public:
  std::string link;

  void action();
};
