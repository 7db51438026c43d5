/*
 * Switches a canvas on or off by asking covered() anew each frame, so no window has to report
 * opening or closing.
 */
#include "game/presentation/covered_canvas.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal_panel.h"

namespace game {

void coveredCanvas::awake() {
    // Called only for its check, since lateUpdate() uses the canvas without testing for it.
    object().requiredComponent<engine::ui::Canvas>("coveredCanvas", "a Canvas");
}

bool coveredCanvas::covered() const {
    if (engine::ui::ModalPanel::topmost()) return true;
    return std::ranges::any_of(windows, [](const engine::Ref<engine::Object>& window) {
        return window && window->activeInHierarchy();
    });
}

void coveredCanvas::lateUpdate() {
    object().getComponent<engine::ui::Canvas>()->setEnabled(!covered());
}

}  // namespace game
