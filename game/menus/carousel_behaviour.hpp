#pragma once
// The level selection's carousel: while the player drags the scroll panel it follows which
// element is nearest the centre marker; otherwise it slides the panel until the chosen element
// sits at world x = 0. The chosen element grows, the others shrink.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class RectTransform;

class carouselBehaviour : public Component {
 public:
  Ref<GameObject> center;
  float maxElementScale = 1.25f;
  float minElementScale = 1.0f;
  std::vector<Ref<GameObject>> carouselElements;
  int indexNearestElement = 0;
  Ref<GameObject> scrollPanel;

  bool isDragging() const { return _isDragging; }

  void onEnable() override;
  void update() override;

  void beginDrag() { _isDragging = true; }
  void endDrag() { _isDragging = false; }
  void increaseIndex();
  void decreaseIndex();
  // -1 without a centre marker; of equally near elements the earlier wins.
  int getTheNearestButton2Center() const;
  void lerp2Target(int index);
  void lerpSizeTarget(int index);
  static float getDistance(const RectTransform& rect1, const RectTransform& rect2);
  static float getHorizontalRawDistance(const RectTransform& rect1, const RectTransform& rect2);
  void initVars();

 private:
  friend void register_carousel(ComponentRegistry& registry);
  RectTransform* element(int index) const;

  bool _isDragging = false;
  Ref<RectTransform> _center;
};

void register_carousel(ComponentRegistry& registry);
