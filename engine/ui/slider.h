#pragma once
// Slider: a value between a minimum and a maximum, shown by a fill image (a filled Image whose
// fill amount is the normalised value; its colour is the bar's colour) and dragged with the
// pointer when interactable. The value is always clamped into the range; when the range is
// set the wrong way round (minimum above maximum) the value is clamped between the two all
// the same. Every change of the value raises onValueChanged with the new value.

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Image;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  public:
    Event<float> onValueChanged;
    // Filled to the normalised value (made a filled image along the direction).
    Ref<Image> fillImage;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // (value - minimum) / (maximum - minimum); 0 when both ends are equal.
    float normalizedValue() const;
    bool wholeNumbers() const { return wholeNumbers_; }

    // Each setter re-clamps the value (and notifies when that changes it). Not-a-number and
    // infinite inputs throw std::invalid_argument naming the slider.
    void setMinValue(float minimum);
    void setMaxValue(float maximum);
    void setValue(float value);
    void setValueWithoutNotify(float value);
    void setNormalizedValue(float fraction);
    // Rounds the value to whole numbers from now on.
    void setWholeNumbers(bool whole);

    void awake() override;

  protected:
    void onPointerDown(Vec2 canvasPoint) override { followPointer(canvasPoint); }
    void onPointerDrag(Vec2 canvasPoint) override { followPointer(canvasPoint); }

  private:
    void set(float value, bool notify);
    float clamped(float value) const;
    void check(float input, const char* what) const;
    void followPointer(Vec2 canvasPoint);
    void showFill();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine::ui
