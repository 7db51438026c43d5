/*
 * Connects one settings toggle with its stored preference. Showing the switch reads the preference
 * into the toggle; a change goes the other way, through `store` first and then to the runtime or
 * the live GraphicsSettings.
 */
#include "game/presentation/set_fps.h"

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/display_prefs.h"
#include "game/presentation/graphics_settings.h"

namespace game {

void setFPS::onEnable() {
    if (verInfo) verInfo->setText(runtime().applicationVersion());
    const engine::Prefs& prefs = runtime().prefs();
    using namespace displayPrefs;
    if (FPS) {
        FPS->setIsOnWithoutNotify(isOn(prefs, highFps));
    } else if (Bloom) {
        // The qualifier is needed: plain `bloom` would name this class's own method, as `shadows`
        // would name its toggle.
        Bloom->setIsOnWithoutNotify(isOn(prefs, displayPrefs::bloom));
    } else if (shadows) {
        shadows->setIsOnWithoutNotify(isOn(prefs, displayPrefs::shadows));
    } else if (Res) {
        Res->setIsOnWithoutNotify(!isOn(prefs, lowRes));
    }
}

void setFPS::set(bool high) {
    store(displayPrefs::highFps, high);
    runtime().setTargetFrameRate(high ? 60 : 30);
}

void setFPS::bloom(bool on) {
    store(displayPrefs::bloom, on);
    applyToScene();
}

void setFPS::Shadows(bool on) {
    store(displayPrefs::shadows, on);
    applyToScene();
}

void setFPS::HiRes(bool on) {
    store(displayPrefs::lowRes, !on);
    // The quality level is worked out from the preferences, so the new value has to be stored
    // before this line.
    runtime().setQualityLevel(displayPrefs::qualityLevel(runtime().prefs()));
}

void setFPS::store(std::string_view key, bool on) {
    engine::Prefs& prefs = runtime().prefs();
    prefs.setInt(key, on ? 1 : 0);
    prefs.save();
}

// With no live GraphicsSettings the stored value simply waits until one starts and reads it.
void setFPS::applyToScene() {
    if (GraphicsSettings* live = GraphicsSettings::current.get()) live->checkSetting();
}

}  // namespace game
