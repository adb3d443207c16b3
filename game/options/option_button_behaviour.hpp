#pragma once
// A settings button for one of the player's options: its label shows the option's current
// choice, and each press stores the next one (on and off; the path guide's "first levels", on
// and off; the frame caps 30, 60 and the display's rate). What the running game does with a
// change is up to the option's own users: a level picks it up once it runs again.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class TextLabel;

enum class PlayerOption { pathGuide, ghost, hitboxes, leftHanded, fullscreen, frameCap };

class optionButtonBehaviour : public Component {
 public:
  PlayerOption option = PlayerOption::ghost;
  Ref<TextLabel> _label;  // empty: the Text of the child "value"

  void onEnable() override;
  // Follows a change made elsewhere while it shows (F3 flips the hitboxes in a level).
  void update() override;
  void action();
  // The choice as the label shows it.
  std::string choiceText() const;

 private:
  void show();
  unsigned shownVersion_ = 0;
};

void register_option_buttons(ComponentRegistry& registry);
