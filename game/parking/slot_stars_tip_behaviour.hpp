#pragma once
// A tip on the ready screen of a level whose slots give different stars: the tighter slot gives
// more. It shows until the player has won such a level once (the store key "tip_slot_stars"),
// so a new player reads it on the first level with a choice of slots. The object it sits on is
// the tip; it hides itself when not wanted.
#include "platform/core/component.hpp"

class ComponentRegistry;

class slotStarsTipBehaviour : public Component {
 public:
  static constexpr const char* kSeenKey = "tip_slot_stars";

  void onEnable() override;
  // Bound to the level's win: a won level with a choice of slots ends the tip.
  void noteWin();
  // Whether the level's slots give different stars.
  bool choiceOfSlots() const;
};

void register_slot_stars_tip(ComponentRegistry& registry);
