#pragma once

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace game {

// For a controller of which one instance lives for the whole process, called when it is
// enabled: the first becomes `live` and is kept across scene loads; any other removes its own
// object (a menu loaded again brings its own, which must not replace the live one), after
// `beforeLeaving(live)` has let the live one take what it needs from the one leaving.
template <typename Controller, typename BeforeLeaving>
void becomeLiveOrLeave(Controller& enabled, engine::Ref<Controller>& live,
                       BeforeLeaving beforeLeaving) {
    if (enabled.object().destroying()) return;
    if (!live) {
        live = &enabled;
        enabled.runtime().keepAcrossLoads(enabled.object());
    } else if (live.get() != &enabled) {
        beforeLeaving(*live);
        enabled.scene().destroy(enabled.object());
    }
}

template <typename Controller>
void becomeLiveOrLeave(Controller& enabled, engine::Ref<Controller>& live) {
    becomeLiveOrLeave(enabled, live, [](Controller&) {});
}

}  // namespace game
