#pragma once
// What a level is about, for its designer's check (--check-level): the idea it teaches or tests,
// and the obstacles that make it (the pillars of a lane, the cars either side of a bay), which
// the level's solution must pass close by. The game itself does nothing with it.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class levelIdeaBehaviour : public Component {
 public:
  std::string idea;
  std::vector<Ref<GameObject>> challenge;
};
