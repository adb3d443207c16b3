#pragma once
// Honest hitboxes, on the player's car: applies the player's "hitboxes" option to the play
// view's outlines of every collider and trigger (F3 flips it and keeps the choice), and, while
// they are shown, holds the frame of the car's first crash on screen for `freezeSeconds` of real
// time with the car's shape and the one it hit highlighted.
#include "platform/core/component.hpp"

class hitboxesBehaviour : public Component {
 public:
  float freezeSeconds = 0.5f;

  bool shown() const;
  // The crash is being held on screen.
  bool frozen() const;

  void onEnable() override;
  void update() override;
  void onCollisionEnter2D(const Contact2D& contact) override;
  void onDestroy() override;

 private:
  void applyOption();
  Routine releaseAfterFreeze();

  unsigned seenVersion_ = 0;
  bool crashed_ = false;
};
