#pragma once
// A line of text over every screen for a few seconds of unscaled time, kept across scene
// changes (a load that failed says so on the scene the player is taken back to). It takes no
// pointer: the screen under it works as before.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class Engine;
class TextLabel;

class screenMessageBehaviour : public Component {
 public:
  static constexpr const char* kObjectName = "screenMessage";
  static constexpr int kSortingOrder = 31000;  // over the game, under an ad's overlay
  float seconds = 4.0f;

  void update() override;

 private:
  float shown_for_ = 0.0f;
};

// Shows `text` for `seconds`, in place of the message shown before if there is one.
void showScreenMessage(Engine& engine, const std::string& text, float seconds = 4.0f);
