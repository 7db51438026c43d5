/*
 * Keeps a list of member toggles and, when one reports that it turned on, switches the others off
 * through their public setter.
 */
#include "engine/ui/toggle_group.h"

#include "engine/ui/toggle.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& toggle : toggles_) {
        if (toggle && toggle->isOn()) on.push_back(toggle.get());
    }
    return on;
}

void ToggleGroup::add(Toggle& toggle) {
    // Empty references are dropped on the way, and a toggle already listed is not added twice.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : toggles_) {
        if (t.get() == &toggle) return;
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::remove(Toggle& toggle) {
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::turnedOn(Toggle& on) {
    // A copy: listeners may change the group while it is walked.
    const std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& toggle : members) {
        // This does not come back here, since a toggle reports to its group only when turning on.
        if (toggle && toggle.get() != &on) toggle->setIsOn(false);
    }
}

}  // namespace engine::ui
