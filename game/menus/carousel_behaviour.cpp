/*
 * Keeps one chosen index and the panel's position in step. During a drag the index is computed
 * from where the elements are; otherwise the panel is moved to suit the index, which the step
 * operations and other components may set. After either, the element scales ease towards that same
 * index. Distances are taken between world positions, and the slide and the scaling advance by the
 * frame's delta time.
 */
#include "game/menus/carousel_behaviour.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/util/math.hpp"

namespace {
constexpr float kSlideRate = 5.0f;  // of the remaining distance per second
constexpr float kScaleRate = 3.0f;

RectTransform* rectOf(const Ref<GameObject>& object) {
  return object ? object->getComponent<RectTransform>() : nullptr;
}
}  // namespace

void carouselBehaviour::onEnable() {
  initVars();
}

// Caches the marker's rectangle for the distance code; it runs on enable, so a marker assigned
// later needs another call.
void carouselBehaviour::initVars() {
  if (center) _center = center->getComponent<RectTransform>();
}

void carouselBehaviour::update() {
  // The two branches exclude each other, or the slide would pull against the player's drag. A step
  // made during a drag is overwritten here by the next measurement.
  if (_isDragging)
    indexNearestElement = getTheNearestButton2Center();
  else
    lerp2Target(indexNearestElement);
  // Comes last so that the scales follow the index chosen in this frame; with index -1 every
  // element shrinks.
  lerpSizeTarget(indexNearestElement);
}

RectTransform* carouselBehaviour::element(int index) const {
  if (index < 0 || index >= static_cast<int>(carouselElements.size())) return nullptr;
  return rectOf(carouselElements[static_cast<std::size_t>(index)]);
}

int carouselBehaviour::getTheNearestButton2Center() const {
  if (!center) return -1;
  const RectTransform* middle = _center.get();
  int best = 0;
  float bestDistance = 0.0f;
  // Makes the first measurable element the best whatever its distance. Elements without a
  // rectangle are skipped, and if none can be measured the result stays 0.
  bool first = true;
  for (std::size_t i = 0; i < carouselElements.size(); ++i) {
    const RectTransform* rect = rectOf(carouselElements[i]);
    if (!rect || !middle) continue;
    const float d = getDistance(*middle, *rect);
    if (first || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
      first = false;
    }
  }
  return best;
}

// An index outside the list (no centre marker) leaves the panel where it is.
void carouselBehaviour::lerp2Target(int index) {
  RectTransform* target = element(index);
  RectTransform* panel = rectOf(scrollPanel);
  if (!target || !panel || !_center) return;
  // The centre cancels out: a + b is panel x minus target x, the panel position that puts the
  // target at world x 0 when it moves along with the panel. With the panel at 300 and the target
  // at 500 the goal is -200, a move of -500 that takes the target to 0.
  const float a = getHorizontalRawDistance(*_center, *target);
  const float b = getHorizontalRawDistance(*panel, *_center);
  const Vec3 at = panel->transform().position();
  // Covers a share of the remaining distance, so the slide slows as it nears the goal: a 0.02 s
  // frame gives 0.02 * 5 = 0.1, a tenth of what is left.
  const float x = mathf::lerp(at.x, a + b, engine().clock().deltaTime() * kSlideRate);
  panel->transform().setPosition({x, at.y, 0.0f});
}

void carouselBehaviour::lerpSizeTarget(int index) {
  const float t = engine().clock().deltaTime() * kScaleRate;
  for (std::size_t i = 0; i < carouselElements.size(); ++i) {
    RectTransform* rect = rectOf(carouselElements[i]);
    if (!rect) continue;
    const float target = static_cast<int>(i) == index ? maxElementScale : minElementScale;
    const Vec3 s = rect->transform().localScale();
    rect->transform().setLocalScale(
        {mathf::lerp(s.x, target, t), mathf::lerp(s.y, target, t), 0.0f});
  }
}

float carouselBehaviour::getDistance(const RectTransform& rect1, const RectTransform& rect2) {
  return (rect1.transform().position() - rect2.transform().position()).length();
}

float carouselBehaviour::getHorizontalRawDistance(const RectTransform& rect1,
                                                  const RectTransform& rect2) {
  // Signed, unlike getDistance: positive when rect1 lies to the right of rect2.
  return rect1.transform().position().x - rect2.transform().position().x;
}

void carouselBehaviour::increaseIndex() {
  // Without elements the clamp's upper bound would be -1, below its lower bound of 0.
  if (carouselElements.empty()) return;
  // Stops at the last element instead of wrapping round: with four elements, index 3 stays 3. From
  // -1 a step leads to 0.
  indexNearestElement =
      mathf::clamp(indexNearestElement + 1, 0, static_cast<int>(carouselElements.size()) - 1);
}

void carouselBehaviour::decreaseIndex() {
  if (carouselElements.empty()) return;
  indexNearestElement =
      mathf::clamp(indexNearestElement - 1, 0, static_cast<int>(carouselElements.size()) - 1);
}

void register_carousel(ComponentRegistry& registry) {
  using C = carouselBehaviour;
  registry.kind<C>("carouselBehaviour")
      .field("center", &C::center)
      .field("maxElementScale", &C::maxElementScale)
      .field("minElementScale", &C::minElementScale)
      .field("carouselElements", &C::carouselElements)
      .field("indexNearestElement", &C::indexNearestElement)
      .field("scrollPanel", &C::scrollPanel)
      .state("_isDragging", &C::_isDragging)
      .property("isDragging", [](const C& c) { return c.isDragging(); })
      .operation("beginDrag", &C::beginDrag)
      .operation("endDrag", &C::endDrag)
      .operation("increaseIndex", &C::increaseIndex)
      .operation("decreaseIndex", &C::decreaseIndex);
}
