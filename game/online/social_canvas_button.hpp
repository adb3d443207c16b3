#pragma once
// A share button: opens the social network's feed dialog (object tagged "facebook") or the
// short-message service's status page (any other tag) with the stored score in the text.
#include <string>

#include "platform/core/component.hpp"

namespace game_core {

class SocialCanvasButton : public Component {
 public:
  SocialCanvasButton();

  std::string title = "GAME TITLE";
  std::string url;
  std::string caption = "GAME TITLE";
  std::string description = "Super Score: ";
  std::string hashtags = "#quillmarsh";
  std::string variableName = "superScore";
  std::string FBAppID;
  std::string FBRedirectUri;

  // Applies the stored "website", "twitter" and "fbk" values.
  void start() override;
  // Opens the share address for the score stored under variableName.
  void action();

  // The address action() opens now.
  std::string shareAddress() const;
};

}  // namespace game_core
