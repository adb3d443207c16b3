#pragma once
// The ghost of the best run, on the player's car. While a level is played it samples the car's
// pose at the end of every frame of the timed run; when the level's best time is stored, the
// track goes with it into the store as that key's attachment, in the same transaction, so the
// two never disagree. When a track for the stored best time exists and the player's ghost option
// is on, a translucent copy of the car (an object of its own named "ghost": the body's sprite and,
// as children, a copy of every part the car shows at the start, its wheels and shadow; sprites and
// nothing else, so no collider sees it) drives that run alongside, on the same clock as the timer.
#include <optional>
#include <string>
#include <vector>

#include "game/assists/ghost_track.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class SpriteRenderer;
class statsBehaviour;

class ghostBehaviour : public Component {
 public:
  float alpha = 0.4f;
  std::string timeKey;  // the level's best-time key; empty: the scene's statsBehaviour's

  bool hasBestRun() const { return best_.has_value(); }
  bool replaying() const;
  int recordedPoses() const { return static_cast<int>(recorded_.poses.size()); }

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine record();
  void makeGhost();
  void copySprite(const SpriteRenderer& from, GameObject& to) const;
  void applyOption();
  float runTime() const;

  Ref<statsBehaviour> stats_;
  std::string key_;
  GhostTrack recorded_;
  std::optional<GhostTrack> best_;
  Ref<GameObject> ghost_;
  std::vector<Ref<GameObject>> parts_;  // the car's children drawn at the start
  unsigned seenVersion_ = 0;
  bool sourceSet_ = false;
};
