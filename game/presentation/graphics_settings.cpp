/*
 * Copies stored display preferences into the runtime and the scene, once at start and again
 * whenever `checkSetting` is called through `current`.
 */
#include "game/presentation/graphics_settings.h"

#include "engine/camera/camera.h"
#include "engine/platform/prefs.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene/runtime.h"
#include "game/core/display_prefs.h"

namespace game {

void GraphicsSettings::awake() {
    current = this;
}

void GraphicsSettings::start() {
    checkSetting();
}

// Every value is read afresh from the preferences, so a caller must store a change before calling.
void GraphicsSettings::checkSetting() {
    const engine::Prefs& prefs = runtime().prefs();
    runtime().setTargetFrameRate(displayPrefs::targetFrameRate(prefs));
    if (PostProcessOBJ) PostProcessOBJ->bloom = displayPrefs::isOn(prefs, displayPrefs::bloom);
    if (maincam) maincam->renderShadows = displayPrefs::isOn(prefs, displayPrefs::shadows);
}

}  // namespace game
