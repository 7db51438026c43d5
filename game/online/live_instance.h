#pragma once

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace game {

// For a controller of which one instance lives for the whole process, called when it is
// enabled: the first becomes `live` and is kept across scene loads; any other removes its own
// object (a menu loaded again brings its own, which must not replace the live one).
template <typename Controller>
void becomeLiveOrLeave(Controller& enabled, engine::Ref<Controller>& live) {
    if (enabled.object().destroying()) return;
    if (!live) {
        live = &enabled;
        enabled.runtime().keepAcrossLoads(enabled.object());
    } else if (live.get() != &enabled) {
        enabled.scene().destroy(enabled.object());
    }
}

}  // namespace game
