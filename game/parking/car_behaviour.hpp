#pragma once
// The car's body: a random chassis look when enabled, and the crash report for any collision
// with an object whose tag contains "enemy". A towed trailer (a child of the car) forwards its
// own crashes to the car.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/scene/asset_refs.hpp"

class carBehaviour : public Component {
 public:
  std::vector<Sprite> chasisStyle;
  SceneEvent onCollisionEnter;

  void onEnable() override;
  void onCollisionEnter2D(const Contact2D& contact) override;
};

class carTrailerBehaviour : public Component {
 public:
  void onCollisionEnter2D(const Contact2D& contact) override;
};

// Whether a collision with an object of this tag is a crash.
bool isEnemyTag(const std::string& tag);
