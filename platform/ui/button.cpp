/*
 * Invokes onClick directly, without touching the press count, if the button is usable.
 */
#include "platform/ui/button.hpp"

void Button::click() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}
