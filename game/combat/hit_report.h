#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/event.h"

namespace engine {
class Object;
}

namespace game {

// One hit as the player sees it: who took it, where, how much it took after armor, the
// element of the weapon and whether the element matched (the bonus hit). Impacts raise it
// after the damage; the HUD's floating numbers and the victim's flash listen.
struct hitReport {
    engine::Object* victim = nullptr;
    engine::Vec3 at{0.0f};
    int32_t dealt = 0;
    int32_t element = 0;
    bool bonus = false;

    static inline engine::Event<const hitReport&> landed;
};

}  // namespace game
