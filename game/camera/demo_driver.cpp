/*
 * Integrates one speed value per frame from the input axes, then turns the object and moves it
 * along its own right axis, so the move already follows the new heading.
 */
#include "game/camera/demo_driver.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/image.hpp"

void demoDriverBehaviour::update() {
  const float dt = engine().clock().deltaTime();
  const float throttle = engine().input().getAxis("Vertical");
  const float steer = engine().input().getAxis("Horizontal");
  _speed += throttle * acceleration * dt;
  // The cap at 1 lets a long frame stop the car but not throw it backwards. With the defaults,
  // full throttle settles just under 6 / 1.5 = 4 units per second, where drag cancels the
  // acceleration.
  _speed -= _speed * std::fmin(1.0f, drag * dt);
  // Reverse is held to half the forward limit: -4 to 8 with the defaults.
  _speed = mathf::clamp(_speed, -maxSpeed * 0.5f, maxSpeed);
  // Turning needs motion; reversing turns the other way, as a car does.
  const float grip = mathf::clamp01(std::fabs(_speed) / 2.0f) * mathf::sign(_speed);
  transform().rotate(-steer * turnRate * grip * dt);
  transform().setPosition(transform().position() + transform().right() * (_speed * dt));
  // The absolute speed fills the gauge in reverse too; maxSpeed must not be zero here.
  if (Image* gauge = speedGauge.get()) gauge->setFillAmount(std::fabs(_speed) / maxSpeed);
}
