#pragma once
// SliderValueLabel: writes its slider's value and maximum into a label every frame, as whole
// numbers ("612 / 753"), so a bar also reads as numbers.

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {

class Slider;
class Text;

class SliderValueLabel : public Behaviour {
  public:
    Ref<Slider> slider;
    Ref<Text> label;

    void update() override;
};

}  // namespace engine::ui
