#pragma once
// ToggleGroup: makes its toggles exclusive (tabs, radio choices): turning one on turns the
// others off. Unless allowSwitchOff, a click on the toggle that is on leaves it on.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    // The toggles of the group that are on.
    std::vector<Toggle*> activeToggles() const;
    bool anyTogglesOn() const { return !activeToggles().empty(); }

  private:
    friend class Toggle;
    void add(Toggle& toggle);
    void remove(Toggle& toggle);
    // `on` was switched on: every other toggle of the group goes off (with notification).
    void turnedOn(Toggle& on);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
