/*
 * Ramps the pedal's travel towards its pressed or released end each frame, then redraws the
 * picture from the clamped result.
 */
#include "game/vehicle/pedal_behaviour.hpp"

#include <cmath>

#include "game/vehicle/vehicle_math.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/rect_transform.hpp"

void pedalBehaviour::update() {
  // A frame of 0.017 s against 0.34 s moves the pedal by 0.05, so full travel takes about 20 such
  // frames.
  const float step = rampFraction(engine().clock().deltaTime(), _timeToReachMax);
  if (_isPressed)
    load += step;
  else if (load > 0.0f)
    load -= step;
  load = mathf::clamp(load, 0.0f, 1.0f);

  RectTransform* rect = rTransform.get();
  if (!rect) {
    rTransform = getComponent<RectTransform>();
    rect = rTransform.get();
  }
  if (rect) showTilt(*rect, maxRotation * load);
}

void pedalBehaviour::showTilt(RectTransform& rect, float degrees) {
  Transform& t = rect.transform();
  // The height must be taken before the first scaling; measured afterwards, the shrinking would
  // compound from frame to frame.
  if (!_restHeightTaken) {
    _restHeight = t.localScale().y;
    _restHeightTaken = true;
  }
  // Written only on change, like the layout, so that a still pedal does not look moved.
  if (t.rotation() != 0.0f) t.setRotation(0.0f);
  Vec3 scale = t.localScale();
  scale.y = _restHeight * _tiltCosine({degrees}, [&] { return std::cos(degrees * kDeg2Rad); });
  if (scale != t.localScale()) t.setLocalScale(scale);
}
