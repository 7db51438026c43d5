/*
 * Copies the input's touch flag onto the Canvas, on waking and then in each update.
 */
#include "engine/ui/touch_only_canvas.h"

#include <stdexcept>

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void TouchOnlyCanvas::awake() {
    // Checked here because follow() uses the Canvas without testing for null.
    if (!getComponent<Canvas>()) {
        throw std::logic_error("touch-only canvas on '" + object().name() + "' has no Canvas");
    }
    follow();
}

void TouchOnlyCanvas::update() {
    follow();
}

void TouchOnlyCanvas::follow() {
    getComponent<Canvas>()->setEnabled(runtime().input().touchSeen());
}

}  // namespace engine::ui
