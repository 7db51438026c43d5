/*
 * The value setters end in one private step that clamps the value, stores it, refreshes the fill
 * and raises the event if asked. The setters that take a number refuse non-finite input first.
 * Changing a bound or the whole-number switch sends the current value through that step again, so
 * it stays inside the new range. Pointer presses and drags become a fraction of the slider's
 * rectangle and enter as a normalised value.
 */
#include "engine/ui/slider.h"

#include "engine/scene/object.h"
#include "engine/ui/image.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::ui {

void Slider::check(float input, const char* what) const {
    // Runs before anything is stored, so a setter that throws leaves the slider as it was.
    if (!std::isfinite(input)) {
        throw std::invalid_argument(fmt::format("slider \"{}\": {} {} is not a finite number",
                                                object().name(), what, input));
    }
}

float Slider::clamped(float value) const {
    // std::clamp needs its low bound first, so a reversed range is put in order here.
    const float low = std::min(min_, max_);
    const float high = std::max(min_, max_);
    const float inRange = std::clamp(value, low, high);
    if (!wholeNumbers_) return inRange;
    float whole = std::round(inRange);
    // Rounding can leave a fractional range: in 0.4 .. 2.6 the value 0.4 rounds to 0 and is lifted
    // to 1, and 2.6 rounds to 3 and drops to 2.
    if (whole < low) whole = std::ceil(low);
    if (whole > high) whole = std::floor(high);
    // A range with no whole number in it keeps the exact value.
    return whole >= low && whole <= high ? whole : inRange;
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    // Also holds for a reversed range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return (value_ - min_) / (max_ - min_);
}

void Slider::set(float value, bool notify) {
    const float next = clamped(value);
    const bool changed = next != value_;
    value_ = next;
    // Refreshed even when the value stays, because a new bound moves the fraction: 5 of 10 is 0.5,
    // 5 of 20 is 0.25. Value and fill are both current before listeners run.
    showFill();
    if (changed && notify) onValueChanged.raise(value_);
}

void Slider::setMinValue(float minimum) {
    check(minimum, "minimum");
    min_ = minimum;
    set(value_, true);
}

void Slider::setMaxValue(float maximum) {
    check(maximum, "maximum");
    max_ = maximum;
    set(value_, true);
}

void Slider::setValue(float value) {
    check(value, "value");
    set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
    check(value, "value");
    set(value, false);
}

void Slider::setNormalizedValue(float fraction) {
    check(fraction, "normalised value");
    set(min_ + clamp01(fraction) * (max_ - min_), true);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    set(value_, true);
}

void Slider::showFill() {
    Image* fill = fillImage.get();
    if (!fill) return;
    fill->type = ImageType::Filled;
    switch (direction) {
        case SliderDirection::LeftToRight:
            fill->fillMethod = FillMethod::Horizontal;
            fill->fillOrigin = FillOrigin::Left;
            break;
        case SliderDirection::RightToLeft:
            fill->fillMethod = FillMethod::Horizontal;
            fill->fillOrigin = FillOrigin::Right;
            break;
        case SliderDirection::BottomToTop:
            fill->fillMethod = FillMethod::Vertical;
            fill->fillOrigin = FillOrigin::Bottom;
            break;
        case SliderDirection::TopToBottom:
            fill->fillMethod = FillMethod::Vertical;
            fill->fillOrigin = FillOrigin::Top;
            break;
    }
    fill->setFillAmount(normalizedValue());
}

void Slider::followPointer(Vec2 canvasPoint) {
    const Rect area = rect().canvasRect();
    float fraction = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            fraction = (canvasPoint.x - area.min.x) / area.size.x;
            break;
        case SliderDirection::RightToLeft:
            // Measured from the far edge: with the left edge at 100 and a width of 200, a press at
            // 150 gives 1 - 0.25 = 0.75.
            fraction = 1.0f - (canvasPoint.x - area.min.x) / area.size.x;
            break;
        case SliderDirection::BottomToTop:
            fraction = (canvasPoint.y - area.min.y) / area.size.y;
            break;
        case SliderDirection::TopToBottom:
            fraction = 1.0f - (canvasPoint.y - area.min.y) / area.size.y;
            break;
    }
    // A rectangle without extent divides by zero; that result is dropped, as the setter would
    // throw.
    if (std::isfinite(fraction)) setNormalizedValue(fraction);
}

void Slider::awake() {
    Selectable::awake();
    showFill();
}

}  // namespace engine::ui
