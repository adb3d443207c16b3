/*
 * Hands the link to the browser and shows a toast if it cannot open.
 */
#include "game/online/link_button.hpp"

#include "platform/core/engine.hpp"
#include "platform/net/browser.hpp"
#include "platform/ui/toast.hpp"

void LinkButton::action() {
  if (!Browser::of(engine()).open(link)) showToast(engine(), "Could not open a web browser");
}
