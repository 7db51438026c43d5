/*
 * Puts four toggles and a version label on a panel, laid out around a given centre. Each toggle
 * gets its own setFPS on its own object, linked both ways: the component holds the toggle, and the
 * toggle's value changes call one of the component's methods.
 */
#include "game/content/display_switches.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/menu_widgets.h"
#include "game/presentation/set_fps.h"

namespace game {
namespace {

using engine::Vec2;

const Vec2 switchSize{360.0f, menuWidgets::look::buttonHeight};

// A toggle with the setFPS that serves it: `served` names the setFPS field the toggle fills,
// `change` the switch its value changes call.
setFPS& addSwitch(engine::Object& parent, const std::string& name, const std::string& caption,
                  Vec2 position, engine::Ref<engine::ui::Toggle> setFPS::*served,
                  void (setFPS::*change)(bool)) {
    engine::ui::Toggle& toggle =
        menuWidgets::checkBox(parent, name, caption, position, switchSize, {});
    auto& serving = toggle.object().addComponent<setFPS>();
    serving.*served = &toggle;
    // The component is held by a Ref and tested, so a late change of the toggle calls nothing once
    // it is gone.
    toggle.onValueChanged.add([switcher = engine::Ref<setFPS>(serving), change](bool on) {
        if (switcher) (switcher.get()->*change)(on);
    });
    return serving;
}

}  // namespace

void addDisplaySwitches(engine::Object& parent, Vec2 centre) {
    // Half a switch plus half the gap: 0.5 * 360 + 16 = 196, which leaves 32 between the columns
    // and, reckoned the same way, 24 between the rows.
    const float dx = 0.5f * switchSize.x + 16.0f;
    const float dy = 0.5f * switchSize.y + 12.0f;
    setFPS& frameRate =
        addSwitch(parent, "HighFPS", "60 FPS", centre + Vec2{-dx, dy}, &setFPS::FPS, &setFPS::set);
    addSwitch(parent, "HighRes", "High resolution", centre + Vec2{dx, dy}, &setFPS::Res,
              &setFPS::HiRes);
    addSwitch(parent, "Bloom", "Bloom", centre + Vec2{-dx, -dy}, &setFPS::Bloom, &setFPS::bloom);
    addSwitch(parent, "Shadows", "Shadows", centre + Vec2{dx, -dy}, &setFPS::shadows,
              &setFPS::Shadows);
    // Only the first switch's component gets the label. At -3 * dy it lies one row step, 2 * dy,
    // below the lower switches.
    frameRate.verInfo =
        &menuWidgets::label(parent, "Version", "", centre + Vec2{0.0f, -3.0f * dy},
                            {2.0f * switchSize.x, 40.0f}, menuWidgets::look::smallSize);
}

}  // namespace game
