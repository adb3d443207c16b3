#include "game/online/link_button.hpp"

#include "platform/core/engine.hpp"
#include "platform/net/browser.hpp"

void LinkButton::action() {
  Browser::of(engine()).open(link);
}
