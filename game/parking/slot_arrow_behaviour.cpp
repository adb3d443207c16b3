/*
 * Projects the target slot into screen pixels on each update, hides the arrow's image while that
 * point is on the screen, and otherwise places and turns the arrow. The sums stay in pixels with
 * the origin at the lower left, and only the last step converts to canvas units.
 */
#include "game/parking/slot_arrow_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/util/math.hpp"

void slotArrowBehaviour::update() {
  GameObject* slot = target.get();
  Camera* view = Camera::main(engine());
  auto* rect = gameObject().getComponent<RectTransform>();
  auto* image = gameObject().getComponent<Image>();
  if (!slot || !view || !rect || !image) return;

  const Vec2 screen{static_cast<float>(engine().screen().width),
                    static_cast<float>(engine().screen().height)};
  const Vec3 p = view->worldToScreenPoint(slot->transform().position());
  const bool onScreen = p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y;
  const bool show = !onScreen;
  // Comparing with the image's own flag as well corrects a change made elsewhere since the last
  // update.
  if (show != _showing || image->enabled() != show) {
    _showing = show;
    image->setEnabled(show);
  }
  if (!_showing) return;

  // Along the ray from the screen's centre to the target, to the rectangle `margin` inside
  // the edge.
  const Vec2 centre = screen * 0.5f;
  const Vec2 towards{p.x - centre.x, p.y - centre.y};
  const float reachX = std::max(centre.x - margin, 1.0f),
              reachY = std::max(centre.y - margin, 1.0f);
  // The smaller ratio wins, as that side of the inner rectangle is met first. At 1920x1080 with
  // margin 70 the reaches are 890 and 470; towards (1780, 100) gives min(0.5, 4.7) = 0.5, so the
  // arrow stands at (1850, 590).
  const float k = std::min(reachX / std::max(std::fabs(towards.x), 1e-6f),
                           reachY / std::max(std::fabs(towards.y), 1e-6f));
  const Vec2 at = centre + towards * k;
  const Canvas* canvas = rect->rootCanvas();
  const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
  rect->setAnchoredPosition(at * (1.0f / scale));
  // The picture points down (-90 degrees) when unturned.
  transform().setLocalRotation(std::atan2(towards.y, towards.x) * kRad2Deg + 90.0f);
}
