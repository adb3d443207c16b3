/*
 * Edits the text of a focused field and reports each change through its events. Typing, backspace
 * and ending the edit do nothing without focus, which focus() grants only while the field is
 * interactable.
 */
#include "platform/ui/input_field.hpp"

void InputField::focus() {
  focused_ = interactable;
}

void InputField::typeText(const std::string& typed) {
  if (!focused_ || typed.empty()) return;
  text += typed;
  onValueChanged.Invoke();
}

void InputField::backspace() {
  if (!focused_ || text.empty()) return;
  // Remove one UTF-8 character: continuation bytes are 10xxxxxx.
  std::size_t end = text.size() - 1;
  // For "é" (bytes C3 A9) this steps back from A9 to C3, and both bytes are erased.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  text.erase(end);
  onValueChanged.Invoke();
}

void InputField::endEdit() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke();
}

// Drops the focus silently: unlike endEdit, this does not invoke onEndEdit.
void InputField::onDisable() {
  focused_ = false;
}
