#pragma once
// An editable one-line text box. A press focuses it; typed text goes to the focused field;
// ending the edit (return, or a press elsewhere) invokes onEndEdit.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/scene_event.hpp"

class InputField : public Component {
 public:
  std::string text;
  std::string placeholder;
  bool interactable = true;
  SceneEvent onEndEdit;
  SceneEvent onValueChanged;

  // Sets the text without editing (no events).
  void setText(const std::string& value) { text = value; }

  bool focused() const { return focused_; }
  // Used by the pointer system and the front end's keyboard.
  void focus();
  void typeText(const std::string& typed);
  void backspace();
  void endEdit();

  void onDisable() override;

 private:
  bool focused_ = false;
};
