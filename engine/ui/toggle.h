#pragma once
// Toggle: an on/off switch. A click flips it; every change of the value raises onValueChanged
// with the new value. The check graphic is enabled exactly while the toggle is on. In a
// ToggleGroup, turning one toggle on turns the others off.

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    Event<bool> onValueChanged;
    // The check mark; enabled while on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    // Joins the group (nullptr: leaves it). Joining while on turns the group's others off.
    void setGroup(ToggleGroup* group);

    // A click from code (tests, bots): flips the toggle when usable, as a pointer click
    // would; tells whether it did anything.
    bool click();

    void awake() override;
    void onDestroy() override;

  protected:
    void onPointerClick() override { click(); }

  private:
    void set(bool on, bool notify);
    void showCheck();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
