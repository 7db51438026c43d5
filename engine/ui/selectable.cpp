/*
 * Turns press, drag, release and hover calls into a visual state and hooks for derived widgets.
 * Three flags hold the state, and each method that changes them calls applyTint() to recolour the
 * graphic. Drags and releases count only after an accepted press.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Selectable::setInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a press in progress, so its later release does not click, even if the widget is
    // enabled again meanwhile.
    if (!interactable) pressed_ = false;
    applyTint();
}

// The order is the priority: disabled hides pressed, and pressed hides hovered.
SelectionState Selectable::state() const {
    if (!interactable_) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::applyTint() {
    // Falls back to a graphic on the same object when no target is set.
    Graphic* graphic = targetGraphic ? targetGraphic.get() : getComponent<Graphic>();
    if (!graphic) return;
    switch (state()) {
        case SelectionState::Normal:
            graphic->setTint(colors.normal);
            break;
        case SelectionState::Highlighted:
            graphic->setTint(colors.highlighted);
            break;
        case SelectionState::Pressed:
            graphic->setTint(colors.pressed);
            break;
        case SelectionState::Disabled:
            graphic->setTint(colors.disabled);
            break;
    }
}

void Selectable::press(Vec2 canvasPoint) {
    if (!usable()) return;
    pressed_ = true;
    applyTint();
    onPointerDown(canvasPoint);
}

void Selectable::drag(Vec2 canvasPoint) {
    if (pressed_ && usable()) onPointerDrag(canvasPoint);
}

void Selectable::release(Vec2 canvasPoint, bool over) {
    if (!pressed_) return;
    // Cleared before the usable() test, so a widget that became unusable during the press does not
    // stay pressed.
    pressed_ = false;
    applyTint();
    if (!usable()) return;
    onPointerUp(canvasPoint);
    // The click follows the up hook and needs the release to be over the widget.
    if (over) onPointerClick();
}

void Selectable::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    applyTint();
}

void Selectable::awake() {
    Widget::awake();
    applyTint();
}

void Selectable::onDisable() {
    // Clears both flags so that a widget enabled again does not start out pressed or highlighted.
    pressed_ = false;
    hovered_ = false;
    applyTint();
}

}  // namespace engine::ui
