/*
 * Copies the slider's value and maximum, each rounded to the nearest whole number, into the label.
 */
#include "engine/ui/slider_value_label.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::ui {

void SliderValueLabel::update() {
    // Without both references nothing is written.
    if (!slider || !label) return;
    label->setText(
        fmt::format("{} / {}", std::lround(slider->value()), std::lround(slider->maxValue())));
}

}  // namespace engine::ui
