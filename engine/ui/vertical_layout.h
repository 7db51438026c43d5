#pragma once
// VerticalLayout: stacks the active children of its object from the top down (rows of a
// list), each as tall as its own sizeDelta.y, with spacing between them and padding around,
// stretched to the width when controlChildWidth. With fitHeight the object's own height
// becomes the height of the stack (its vertical anchors are joined at the upper one). The UiSystem
// applies it before routing and drawing.

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

class VerticalLayout : public Component {
  public:
    float spacing = 0.0f;
    // left, bottom, right, top
    Vec4 padding{0.0f};
    bool controlChildWidth = true;
    bool fitHeight = true;

    // Places the children now.
    void apply();
};

}  // namespace engine::ui
