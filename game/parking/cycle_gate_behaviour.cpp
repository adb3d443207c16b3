/*
 * Turns a gate to the angle its place in a repeating cycle calls for. awake() stores the closed
 * rotation and starts the time at phase; update() advances the time, raises an event for an edge
 * crossed and calls place(). awake() has to run first, since place() adds to the stored rotation.
 */
#include "game/parking/cycle_gate_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

float cycleGateBehaviour::cycleSeconds() const {
  return std::max(closedSeconds, 0.0f) + std::max(openSeconds, 0.0f) +
         2.0f * std::max(movingSeconds, 0.0f);
}

float cycleGateBehaviour::openingAt(float seconds) const {
  const float closed = std::max(closedSeconds, 0.0f), open = std::max(openSeconds, 0.0f);
  const float moving = std::max(movingSeconds, 0.0f);
  const float cycle = cycleSeconds();
  if (cycle <= 0.0f) return 0.0f;
  float t = std::fmod(seconds, cycle);
  if (t < 0.0f) t += cycle;
  // With the default times the cycle is 8 s: 3.5 s gives 0.5 on the way up and 7.5 s gives 0.5 on
  // the way down.
  if (t < closed) return 0.0f;
  t -= closed;
  if (t < moving) return t / moving;
  t -= moving;
  if (t < open) return 1.0f;
  t -= open;
  return moving > 0.0f ? std::max(0.0f, 1.0f - t / moving) : 0.0f;
}

void cycleGateBehaviour::awake() {
  _closedRotation = transform().rotation();
  _time = phase;
  place();
}

void cycleGateBehaviour::update() {
  const float cycle = cycleSeconds();
  if (cycle <= 0.0f) return;
  const float before = _time;
  _time = std::fmod(_time + engine().clock().deltaTime(), cycle);
  if (_time < 0.0f) _time += cycle;
  // The edges of the rising and falling stretches, crossed this frame (the cycle may wrap).
  const float rise = std::max(closedSeconds, 0.0f);
  const float fall = rise + std::max(movingSeconds, 0.0f) + std::max(openSeconds, 0.0f);
  auto crossed = [&](float edge) {
    // After a wrap from 7.9 to 0.1, edges above 7.9 or up to 0.1 count.
    return before <= _time ? (before < edge && edge <= _time) : (before < edge || edge <= _time);
  };
  if (crossed(rise)) onGateRising.Invoke();
  if (crossed(fall)) onGateFalling.Invoke();
  place();
}

void cycleGateBehaviour::place() {
  transform().setRotation(_closedRotation + openAngle * opening());
}
