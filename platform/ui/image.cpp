/*
 * Sanitises fill amounts on write: 1.5 is stored as 1, NaN as 0.
 */
#include "platform/ui/image.hpp"

void Image::setFillAmount(float amount) {
  fill_amount_ = std::isnan(amount) ? 0.0f : mathf::clamp01(amount);
}
