#pragma once
// Selectable: a widget the pointer can press (Button, Toggle, Slider, InputField, ScrollView).
// The UiSystem routes the primary pointer to it: a press that lands on one of its raycast
// graphics (or a child's) goes to it, drags follow, and a release over it is a click. A
// selectable that is not interactable still takes the press (nothing behind it sees it) but
// does nothing. Its look is a tint of its target graphic: normal, highlighted (pointer over
// it), pressed, disabled.

#include "engine/math/math.h"
#include "engine/scene/ref.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Vec4 normal{1.0f};
    Vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Widget {
  public:
    // Tinted by the state; the Graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Interactable, enabled and on an object active in the hierarchy.
    bool usable() const { return interactable_ && isActiveAndEnabled(); }

    SelectionState state() const;
    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }

    // Pointer routing, called by the UiSystem with points in canvas units. Only a usable
    // selectable is pressed.
    void press(Vec2 canvasPoint);
    void drag(Vec2 canvasPoint);
    // `over`: the pointer is released over this selectable (a click).
    void release(Vec2 canvasPoint, bool over);
    void setHovered(bool hovered);

    void awake() override;
    void onDisable() override;

  protected:
    virtual void onPointerDown(Vec2 canvasPoint) { (void)canvasPoint; }
    virtual void onPointerDrag(Vec2 canvasPoint) { (void)canvasPoint; }
    virtual void onPointerUp(Vec2 canvasPoint) { (void)canvasPoint; }
    virtual void onPointerClick() {}
    void applyTint();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine::ui
