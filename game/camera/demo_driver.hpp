#pragma once
// A stand-in car for the demo scene until the vehicle model lands: "Vertical" accelerates and
// brakes, "Horizontal" turns, and an optional gauge shows the speed.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class Image;

class demoDriverBehaviour : public Component {
 public:
  float maxSpeed = 8.0f;      // world units per second
  float acceleration = 6.0f;  // per second squared
  float drag = 1.5f;          // per second, towards standing still
  float turnRate = 150.0f;    // degrees per second at full lock
  Ref<Image> speedGauge;
  float _speed = 0.0f;

  void update() override;
};
