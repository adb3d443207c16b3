#pragma once
// Keeps a UI rectangle and what it holds clear of others on any screen shape: when it would cover a
// text or an image at or under an active object named in `avoidNames` (a level's "hint"; a scene
// without one has nothing to avoid), it moves up or down by the least distance that clears them all
// and stays on the screen; where nothing is in the way it stays where the scene put it. The level's
// Ready button carries it.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/util/math.hpp"

class ComponentRegistry;

class keepClearBehaviour : public Component {
 public:
  std::vector<std::string> avoidNames;
  float margin = 12.0f;  // canvas units kept between the rectangle and what it avoids

  void onEnable() override;
  void update() override;

 private:
  void place();

  bool home_set_ = false;
  Vec2 home_;
};

void register_keep_clear(ComponentRegistry& registry);
