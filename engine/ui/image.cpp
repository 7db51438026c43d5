/*
 * Bounds the fill amount, testing NaN before the clamp.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace engine::ui {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount);
}

}  // namespace engine::ui
