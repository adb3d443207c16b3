/*
 * Drives a settings button that shows one option and steps it to its next value. action() reads
 * the current value from GameOptions, writes the one after it and calls show(), which rewrites the
 * label and records the version shown. update() compares that version with the current one, so a
 * write made elsewhere refreshes this label as well.
 */
#include "game/options/option_button_behaviour.hpp"

#include "game/options/game_options.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/text_label.hpp"

namespace {

std::string onOff(bool on) {
  return on ? "On" : "Off";
}

int nextFrameCap(int cap) {
  if (cap == 30) return 60;
  if (cap == 60) return GameOptions::kDisplayRate;
  // frameCap() returns 30, 60 or the display's rate, so from action() this line is reached for the
  // display's rate and closes the ring.
  return 30;
}

GameOptions::PathGuideChoice nextPathGuide(GameOptions::PathGuideChoice choice) {
  using C = GameOptions::PathGuideChoice;
  // The ring runs first levels, on, off and round again; keeping kFirstLevels in it lets a player
  // return to the default after having chosen.
  return choice == C::kFirstLevels ? C::kOn : choice == C::kOn ? C::kOff : C::kFirstLevels;
}

}  // namespace

std::string optionButtonBehaviour::choiceText() const {
  switch (option) {
    case PlayerOption::pathGuide:
      switch (GameOptions::pathGuideChoice()) {
        case GameOptions::PathGuideChoice::kOn:
          return "On";
        case GameOptions::PathGuideChoice::kOff:
          return "Off";
        case GameOptions::PathGuideChoice::kFirstLevels:
          // Leaves only the inner switch; the return after it builds the text from kGuidedLevels,
          // so 5 reads "Levels 1-5" and the label follows if the constant changes.
          break;
      }
      return "Levels 1-" + std::to_string(GameOptions::kGuidedLevels);
    case PlayerOption::ghost:
      return onOff(GameOptions::ghost());
    case PlayerOption::hitboxes:
      return onOff(GameOptions::hitboxes());
    case PlayerOption::leftHanded:
      return onOff(GameOptions::leftHanded());
    case PlayerOption::fullscreen:
      return onOff(GameOptions::fullscreen());
    case PlayerOption::frameCap: {
      const int cap = GameOptions::frameCap();
      // kDisplayRate is -1, a marker and not a rate, so it needs a word of its own; a cap of 60
      // reads "60 fps".
      return cap == GameOptions::kDisplayRate ? "Display" : std::to_string(cap) + " fps";
    }
  }
  // Reached only if option holds a value outside the enumeration; the text is then empty.
  return {};
}

void optionButtonBehaviour::onEnable() {
  if (!_label)
    if (GameObject* value = gameObject().findChild("value"))
      _label = value->getComponent<TextLabel>();
  // Shown again each time the screen opens: F3 or another screen may have changed it.
  show();
}

void optionButtonBehaviour::update() {
  if (shownVersion_ != GameOptions::version()) show();
}

void optionButtonBehaviour::action() {
  switch (option) {
    case PlayerOption::pathGuide:
      // Steps the stored choice and not pathGuide(), whose answer depends on the level number and
      // cannot tell a default from a choice.
      GameOptions::setPathGuideChoice(nextPathGuide(GameOptions::pathGuideChoice()));
      break;
    case PlayerOption::ghost:
      GameOptions::setGhost(!GameOptions::ghost());
      break;
    case PlayerOption::hitboxes:
      GameOptions::setHitboxes(!GameOptions::hitboxes());
      break;
    case PlayerOption::leftHanded:
      GameOptions::setLeftHanded(!GameOptions::leftHanded());
      break;
    case PlayerOption::fullscreen:
      GameOptions::setFullscreen(!GameOptions::fullscreen());
      break;
    case PlayerOption::frameCap:
      GameOptions::setFrameCap(nextFrameCap(GameOptions::frameCap()));
  }
  show();
}

void optionButtonBehaviour::show() {
  // Recorded even when there is no label, otherwise update() would call show() again every frame.
  shownVersion_ = GameOptions::version();
  if (TextLabel* label = _label.get()) label->setText(choiceText());
}

void register_option_buttons(ComponentRegistry& registry) {
  using P = PlayerOption;
  // A new PlayerOption needs an entry here as well as a case in choiceText() and in action().
  registry.enumeration<P>("PlayerOption", {{"pathGuide", P::pathGuide},
                                           {"ghost", P::ghost},
                                           {"hitboxes", P::hitboxes},
                                           {"leftHanded", P::leftHanded},
                                           {"fullscreen", P::fullscreen},
                                           {"frameCap", P::frameCap}});
  using B = optionButtonBehaviour;
  registry.kind<B>("optionButtonBehaviour")
      .field("option", &B::option)
      .reference("_label", &B::_label, "the child named \"value\", when enabled")
      .property("choice", [](const B& b) { return b.choiceText(); })
      .operation("action", &B::action);
}
