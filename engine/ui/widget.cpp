/*
 * Ties a UI component to its own rectangle, the root canvas above it and the scene's UiSystem.
 */
#include "engine/ui/widget.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine::ui {

RectTransform& Widget::rect() const {
    if (auto* existing = getComponent<RectTransform>()) return *existing;
    return object().addComponent<RectTransform>();
}

Canvas* Widget::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // A canvas that is not a root is passed over, so the climb goes on to the one above it.
        if (auto* found = t->object().getComponent<Canvas>(); found && found->isRoot())
            return found;
    }
    return nullptr;
}

Rect Widget::screenRect() const {
    const Canvas* root = canvas();
    if (!root)
        throw std::logic_error(
            fmt::format("UI object \"{}\" is not under a canvas", object().name()));
    // canvasRect is in canvas units; at scale factor 2 a width of 100 becomes 200 pixels.
    return rect().canvasRect().scaled(root->scaleFactor());
}

void Widget::awake() {
    rect();
    scene().module<UiSystem>();
}

}  // namespace engine::ui
