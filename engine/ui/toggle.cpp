/*
 * Switching goes through one private step that stores the state, shows the check mark, lets the
 * group turn the others off and then notifies. A click first checks that the toggle is usable and
 * that its group lets it go off.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the group and listeners run, so they read the new state.
    isOn_ = on;
    showCheck();
    if (on && group_) group_->turnedOn(*this);
    if (notify) onValueChanged.raise(on);
}

void Toggle::showCheck() {
    if (graphic) graphic->setEnabled(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_) group_->remove(*this);
    group_ = group;
    if (!group) return;
    group->add(*this);
    if (isOn_) group->turnedOn(*this);
}

bool Toggle::click() {
    if (!usable()) return false;
    if (isOn_ && group_ && !group_->allowSwitchOff) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::awake() {
    Selectable::awake();
    showCheck();
}

void Toggle::onDestroy() {
    if (group_) group_->remove(*this);
}

}  // namespace engine::ui
